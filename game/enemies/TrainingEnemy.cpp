/*
 * Takes a practice target through two animator states: activation plays Start and turns the hit
 * collider on, death plays Death, turns that collider off and removes the component. Each handle
 * is tested before use, so a target with one of them unset still goes through the rest of the
 * sequence.
 */
#include "game/enemies/TrainingEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace {

constexpr const char* START_STATE = "Start";
constexpr const char* DEATH_STATE = "Death";

}  // namespace

void TrainingEnemy::Start() {
    _health = TRAINING_HEALTH;
}

void TrainingEnemy::OnActivate() {
    if (_animator) {
        _animator->Play(START_STATE, 0);
    }
    if (_colliderHit) {
        _colliderHit->SetEnabled(true);
    }
}

void TrainingEnemy::OnDie() {
    if (_animator) {
        _animator->Play(DEATH_STATE, 0);
    }
    if (_colliderHit) {
        _colliderHit->SetEnabled(false);
    }
    if (_collider) {
        // Deactivates the entity that carries `_collider`, not just the collider, so that entity
        // must not hold the model.
        _collider->GetEntity().SetActive(false);
    }
    // Only the behaviour goes: the model stays in the scene in its death pose.
    GetWorld().Destroy(this);
}

void TrainingEnemy::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<TrainingEnemy>("TrainingEnemy")
        .Inherit<EnemyBase>()
        .Field("_animator", &TrainingEnemy::_animator)
        .Field("_colliderHit", &TrainingEnemy::_colliderHit)
        .Field("_collider", &TrainingEnemy::_collider)
        .Method("OnActivate", &TrainingEnemy::OnActivate);
}
