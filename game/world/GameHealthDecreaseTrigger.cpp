/*
 * Applies contact damage to the player and to enemies at separate rates. Update ages the zone in
 * _timer, while the enter and stay callbacks share Apply, which reads that age to decide whether
 * the player can be hurt yet.
 */
#include "game/world/GameHealthDecreaseTrigger.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyBase.h"
#include "game/model/GameModel.h"

// Runs with or without contact, so the delay is measured from the zone's own running time and not
// from the moment the player steps in.
void GameHealthDecreaseTrigger::Update() {
    _timer += ink::Time::DeltaTime();
}

void GameHealthDecreaseTrigger::OnTriggerEnter(ink::Collider& other) {
    Apply(other);
}

void GameHealthDecreaseTrigger::OnTriggerStay(ink::Collider& other) {
    Apply(other);
}

void GameHealthDecreaseTrigger::Apply(ink::Collider& other) {
    const ink::Entity& entity = other.GetEntity();
    const float step = ink::Time::DeltaTime();
    // The comparison is strict: even with a delay of 0, the player takes no damage until _timer
    // has risen above zero. Enemies below are not subject to the delay.
    if (entity.CompareTag("Player") && _timer > _delayPlayerDamage) {
        GameModel::SetHealth(GameModel::Health() - _damageAmountToPlayer * step);
    }
    if (entity.CompareTag("Enemy")) {
        if (EnemyBase* enemy = entity.GetComponent<EnemyBase>()) {
            enemy->GetDamage(_damageAmountToEnemy * step);
        }
    }
}

void GameHealthDecreaseTrigger::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameHealthDecreaseTrigger>("GameHealthDecreaseTrigger")
        .Field("_delayPlayerDamage", &GameHealthDecreaseTrigger::_delayPlayerDamage)
        .Field("_timer", &GameHealthDecreaseTrigger::_timer)
        .Field("_largeFx", &GameHealthDecreaseTrigger::_largeFx)
        .Field("_damageAmountToPlayer", &GameHealthDecreaseTrigger::_damageAmountToPlayer)
        .Field("_damageAmountToEnemy", &GameHealthDecreaseTrigger::_damageAmountToEnemy)
        .Field("_attributeToPlayer", &GameHealthDecreaseTrigger::_attributeToPlayer);
}
