#pragma once

#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// A zone that drains enemies only, `_amount` health per second of contact.
class GameEnemyHealthDecreaseTrigger : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;
    void OnTriggerStay(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);

private:
    void Apply(ink::Collider& other);

    float _amount = 1.0f;
};
