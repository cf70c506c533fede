/*
 * Supplies the health-specific steps that Pickup::OnTriggerEnter calls in turn: heal, notify the
 * spawner, hide.
 */
#include "game/world/HealthPickup.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "game/model/GameModel.h"
#include "game/world/HealthSpawner.h"

void HealthPickup::GiveBenefit() {
    // With health at 0.2, a random value of 0.6 gives 0.2 + 0.3 + 0.3 = 0.8.
    GameModel::SetHealth(GameModel::Health() + HEAL_MIN + HEAL_RANDOM * ink::Random::Value());
}

void HealthPickup::NotifySpawner() {
    NotifyParent<HealthSpawner>();
}

void HealthPickup::Remove() {
    GetEntity().SetActive(false);
}

void HealthPickup::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<HealthPickup>("HealthPickup");
}
