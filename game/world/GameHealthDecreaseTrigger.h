#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Entity;
class TypeRegistry;
}  // namespace ink

// A zone that drains the player (once it has existed longer than `_delayPlayerDamage`) and
// enemies, each at its own rate per second of contact. An explosion carries one so that it
// hurts enemies at once but spares a player standing at its edge for a moment.
class GameHealthDecreaseTrigger : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;
    void OnTriggerStay(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    void Apply(ink::Collider& other);

    float _delayPlayerDamage = 0.0f;
    float _timer = 0.0f;
    ink::Handle<ink::Entity> _largeFx;
    float _damageAmountToPlayer = 1.0f;
    float _damageAmountToEnemy = 1.0f;
    bool _attributeToPlayer = true;
};
