/*
 * Keeps a training enemy disabled from the trigger's start until something enters it, then enables
 * and activates the enemy and destroys the trigger's entity.
 */
#include "game/enemies/TrainingEnemyActivateTrigger.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/TrainingEnemy.h"

void TrainingEnemyActivateTrigger::Start() {
    if (_colliderHit) {
        _colliderHit->SetEnabled(false);
    }
    if (enemy) {
        enemy->SetEnabled(false);
    }
}

void TrainingEnemyActivateTrigger::OnTriggerEnter(ink::Collider& other) {
    // An entry that arrives while the entity is already being destroyed must not activate the
    // enemy again.
    if (GetEntity().IsDestroying()) {
        return;
    }
    if (enemy) {
        enemy->SetEnabled(true);
        enemy->OnActivate();
    }
    GetWorld().Destroy(&GetEntity());
}

void TrainingEnemyActivateTrigger::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<TrainingEnemyActivateTrigger>("TrainingEnemyActivateTrigger")
        .Field("enemy", &TrainingEnemyActivateTrigger::enemy)
        .Field("_colliderHit", &TrainingEnemyActivateTrigger::_colliderHit);
}
