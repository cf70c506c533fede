#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace ink {
class TypeRegistry;
}

// A zone that drains the player only, the whole health bar per second of contact.
class GamePlayerHealthDecreaseTrigger : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;
    void OnTriggerStay(ink::Collider& other) override;

    // Every such zone switched on, in every world, in the order they were made.
    static const std::vector<GamePlayerHealthDecreaseTrigger*>& Live() { return _live.Items(); }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override { _live.Add(this); }
    void OnDisable() override { _live.Remove(this); }

private:
    void Apply(ink::Collider& other);

    inline static ink::Registry<GamePlayerHealthDecreaseTrigger> _live;
};
