/*
 * Switches a spawner between two states held in a member function pointer: a pick-up lies here, or
 * the place is empty. StartWeapon creates the pick-up as a child and selects an action that does
 * nothing. StartEmpty, also registered by name, draws a wait and selects ActionEmpty, which counts
 * down and returns to StartWeapon once the player is near.
 */
#include "game/world/WeaponSpawner.h"

#include <glm/glm.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/factory/GameFactory.h"
#include "game/model/GameModel.h"

namespace {

// The weapon a spawner puts down, from a draw over the first eight weapon values. No weapon and
// the sniper rifle (which the spawners never hand out) become the M16, so it comes up most.
WeaponTypes DrawWeapon(bool allowPistols) {
    // The upper bound is left out, so the index runs from 0 to 7.
    WeaponTypes weapon = ALL_WEAPON_TYPES[ink::Random::Range(0, 8)];
    if (weapon == WeaponTypes::None || weapon == WeaponTypes::Sniper) {
        weapon = WeaponTypes::M16;
    }
    if (!allowPistols && (weapon == WeaponTypes::Pistol1 || weapon == WeaponTypes::Pistol2)) {
        weapon = WeaponTypes::Ak47;
    }
    return weapon;
}

}  // namespace

void WeaponSpawner::Start() {
    StartWeapon();
}

void WeaponSpawner::Update() {
    if (_action) {
        (this->*_action)();
    }
}

void WeaponSpawner::StartWeapon() {
    _action = &WeaponSpawner::ActionWeapon;
    const WeaponTypes weapon = DrawWeapon(_allowPistols);
    const glm::vec3 at = GetTransform().Position();
    ink::Entity* pickup = nullptr;
    // The flags are tested in order: with several set, grenade wins over water gun, and water gun
    // over flamethrower.
    if (_isGrenade) {
        pickup = GameFactory::CreateWeaponPickupGrenade(at);
    } else if (_isWatergun) {
        pickup = GameFactory::CreateWeaponPickupWaterGun(at);
    } else if (_isFlamethrower) {
        pickup = GameFactory::CreateWeaponPickupFlamethrower(at);
    } else {
        pickup = GameFactory::CreateWeaponPickup(weapon, at);
    }
    GameFactory::CreatePickupSpawnEffect(at);
    // The pick-up reports to its parent, so without this link the spawner would not be told.
    if (pickup) {
        pickup->SetParent(&GetEntity());
    }
}

void WeaponSpawner::ActionWeapon() {}

void WeaponSpawner::StartEmpty() {
    // Whole seconds, 10 to 49.
    _timer = static_cast<float>(ink::Random::Range(EMPTY_SECONDS_MIN, EMPTY_SECONDS_MAX + 1));
    _action = &WeaponSpawner::ActionEmpty;
}

void WeaponSpawner::ActionEmpty() {
    _timer -= ink::Time::DeltaTime();
    const ink::Transform* player = GameModel::PlayerTransform();
    // The timer runs on below zero while the player is away, so a later approach refills at once.
    if (_timer >= 0.0f || !player) {
        return;
    }
    const float distance = glm::distance(GetTransform().Position(), player->Position());
    // This is the greatest distance for a refill; at the default 0 the test cannot pass.
    if (distance < _minDistanceFromPlayer) {
        StartWeapon();
    }
}

void WeaponSpawner::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<WeaponSpawner>("WeaponSpawner")
        .Field("_allowPistols", &WeaponSpawner::_allowPistols)
        .Field("_isGrenade", &WeaponSpawner::_isGrenade)
        .Field("_isWatergun", &WeaponSpawner::_isWatergun)
        .Field("_isFlamethrower", &WeaponSpawner::_isFlamethrower)
        .Field("_minDistanceFromPlayer", &WeaponSpawner::_minDistanceFromPlayer)
        .Method("StartEmpty", &WeaponSpawner::StartEmpty);
}
