#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// A zone that drains the player only, the whole health bar per second of contact.
class GamePlayerHealthDecreaseTrigger : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;
    void OnTriggerStay(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);

private:
    void Apply(ink::Collider& other);
};
