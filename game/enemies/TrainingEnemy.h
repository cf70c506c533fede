#pragma once

#include "engine/core/Handle.h"
#include "game/enemies/EnemyBase.h"

namespace ink {
class Animator;
class BoxCollider;
}  // namespace ink

// The tutorial target: asleep until its activation volume is entered, then it stands up and
// can be shot. It falls and stays in its death pose; it counts no kill.
class TrainingEnemy : public EnemyBase {
public:
    static constexpr float TRAINING_HEALTH = 0.2f;

    void OnActivate();
    void OnDie() override;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    // These take the place of the base's start-up and frame handlers.
    void Start() override;
    void Update() override {}

private:
    ink::Handle<ink::Animator> _animator;
    ink::Handle<ink::BoxCollider> _colliderHit;
    ink::Handle<ink::BoxCollider> _collider;
};
