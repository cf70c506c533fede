/*
 * Turns trigger contact into gradual damage: the enter and stay callbacks both hand the collider
 * to Apply, which scales the amount by the frame time.
 */
#include "game/world/GameEnemyHealthDecreaseTrigger.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyBase.h"

void GameEnemyHealthDecreaseTrigger::OnTriggerEnter(ink::Collider& other) {
    Apply(other);
}

void GameEnemyHealthDecreaseTrigger::OnTriggerStay(ink::Collider& other) {
    Apply(other);
}

// Needs both the "Enemy" tag and an EnemyBase component; otherwise the contact is ignored. With
// _amount at 1, a step of 0.02 seconds deals 0.02 damage.
void GameEnemyHealthDecreaseTrigger::Apply(ink::Collider& other) {
    const ink::Entity& entity = other.GetEntity();
    if (!entity.CompareTag("Enemy")) {
        return;
    }
    if (EnemyBase* enemy = entity.GetComponent<EnemyBase>()) {
        enemy->GetDamage(_amount * ink::Time::DeltaTime());
    }
}

void GameEnemyHealthDecreaseTrigger::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GameEnemyHealthDecreaseTrigger>("GameEnemyHealthDecreaseTrigger")
        .Field("_amount", &GameEnemyHealthDecreaseTrigger::_amount);
}
