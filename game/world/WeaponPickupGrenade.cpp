/*
 * Adds a random number of grenades to the player's count, then announces the change.
 */
#include "game/world/WeaponPickupGrenade.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "game/model/GameModel.h"
#include "game/world/WeaponSpawner.h"

void WeaponPickupGrenade::GiveBenefit() {
    // Range leaves out its upper bound, so the + 1 lets 4 come up.
    GameModel::GrenadeCount += ink::Random::Range(GRENADES_MIN, GRENADES_MAX + 1);
    GameModel::OnGrenadeCountChangedInvoke();
}

void WeaponPickupGrenade::NotifySpawner() {
    NotifyParent<WeaponSpawner>();
}

void WeaponPickupGrenade::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<WeaponPickupGrenade>("WeaponPickupGrenade");
}
