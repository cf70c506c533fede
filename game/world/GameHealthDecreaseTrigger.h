#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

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

    // Every zone in play, in every world, in the order they were made: burning ground and
    // the blasts and lava balls that pass.
    static const std::vector<GameHealthDecreaseTrigger*>& Live() { return _live.Items(); }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override { _live.Add(this); }
    void OnDisable() override { _live.Remove(this); }
    void Update() override;

private:
    void Apply(ink::Collider& other);

    float _delayPlayerDamage = 0.0f;
    float _timer = 0.0f;
    ink::Handle<ink::Entity> _largeFx;
    float _damageAmountToPlayer = 1.0f;
    float _damageAmountToEnemy = 1.0f;
    bool _attributeToPlayer = true;

    inline static ink::Registry<GameHealthDecreaseTrigger> _live;
};
