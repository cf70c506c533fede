/*
 * Drains the player's health in the game model for as long as contact callbacks arrive, with both
 * callbacks sharing Apply.
 */
#include "game/world/GamePlayerHealthDecreaseTrigger.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/model/GameModel.h"

void GamePlayerHealthDecreaseTrigger::OnTriggerEnter(ink::Collider& other) {
    Apply(other);
}

void GamePlayerHealthDecreaseTrigger::OnTriggerStay(ink::Collider& other) {
    Apply(other);
}

// The rate is fixed at 1 health per second, so with steps of 0.02 seconds a health of 0.5 lasts
// about 25 steps.
void GamePlayerHealthDecreaseTrigger::Apply(ink::Collider& other) {
    if (other.GetEntity().CompareTag("Player")) {
        GameModel::SetHealth(GameModel::Health() - ink::Time::DeltaTime());
    }
}

void GamePlayerHealthDecreaseTrigger::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<GamePlayerHealthDecreaseTrigger>("GamePlayerHealthDecreaseTrigger");
}
