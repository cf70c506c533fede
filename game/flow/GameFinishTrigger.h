#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace ink {
class TypeRegistry;
}

// A level's finish zone: the player walking in wins the level.
class GameFinishTrigger : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;

    // Every finish zone switched on, in every world, in the order they were made.
    static const std::vector<GameFinishTrigger*>& Live() { return _live.Items(); }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override { _live.Add(this); }
    void OnDisable() override { _live.Remove(this); }

private:
    inline static ink::Registry<GameFinishTrigger> _live;
};
