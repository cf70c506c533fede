#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class BoxCollider;
class TypeRegistry;
}  // namespace ink
class TrainingEnemy;

// The volume that wakes a training target: whatever enters it first (the player, an enemy, a
// thrown grenade) stands the target up. It works once, since it removes its own object.
class TrainingEnemyActivateTrigger : public ink::Component {
public:
    void OnTriggerEnter(ink::Collider& other) override;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Start() override;

private:
    ink::Handle<TrainingEnemy> enemy;
    ink::Handle<ink::BoxCollider> _colliderHit;
};
