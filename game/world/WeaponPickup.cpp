#include "game/world/WeaponPickup.h"

#include "engine/core/TypeRegistry.h"
#include "game/model/GameModel.h"
#include "game/world/WeaponSpawner.h"

void WeaponPickup::GiveBenefit() {
    // The collect event's handlers still see the weapon held until now.
    GameModel::CollectWeaponInvoke(_weaponType);
    GameModel::ActiveWeapon = _weaponType;
}

void WeaponPickup::NotifySpawner() {
    NotifyParent<WeaponSpawner>();
}

void WeaponPickup::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<WeaponPickup>("WeaponPickup").Field("_weaponType", &WeaponPickup::_weaponType);
}
