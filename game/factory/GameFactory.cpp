/*
 * Every object helper picks a template path and ends in the CreateGameObject overload that takes a
 * rotation, which asks the current world for the instance and logs a failure. Helpers without a
 * rotation go through the shorter overload first. The result is handed back unchanged, null
 * included. Levels take another route: a scene name is built from a prefix and an index in
 * GameModel, then loaded additively.
 */
#include "game/factory/GameFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "game/model/GameModel.h"

ink::Entity* GameFactory::CreateGameObject(std::string_view path, const glm::vec3& position) {
    // glm's quaternion constructor takes w first, so these numbers are the identity and the object
    // appears unrotated.
    return CreateGameObject(path, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

ink::Entity* GameFactory::CreateGameObject(std::string_view path, const glm::vec3& position,
                                           const glm::quat& rotation) {
    ink::Entity* created = ink::World::Current().Instantiate(std::string(path), position, rotation);
    if (!created) {
        // The loader has said what is wrong with the file; this line says what the game lost.
        ink::Log::Error("GameFactory: nothing was created from \"", path,
                        "\" because its template is missing or broken.");
    }
    return created;
}

// This helper and the next three pass the caller's rotation on; the ones after them place their
// object unrotated.
ink::Entity* GameFactory::CreateBloodImpact(const glm::vec3& position, const glm::quat& rotation) {
    return CreateGameObject(BLOOD_IMPACT, position, rotation);
}

ink::Entity* GameFactory::CreateBulletImpact(const glm::vec3& position, const glm::quat& rotation) {
    return CreateGameObject(BULLET_IMPACT, position, rotation);
}

ink::Entity* GameFactory::CreateRagdoll(const glm::vec3& position, const glm::quat& rotation) {
    return CreateGameObject(RAGDOLL, position, rotation);
}

ink::Entity* GameFactory::CreateSpiderRagdoll(const glm::vec3& position,
                                              const glm::quat& rotation) {
    return CreateGameObject(RAGDOLL_SPIDER, position, rotation);
}

ink::Entity* GameFactory::CreateWeaponPickup(WeaponTypes weapon, const glm::vec3& position) {
    // The weapon's text is joined straight onto the prefix, so a text of "X" asks for
    // "Game/WeaponPickups/PickupX". What ToString returns is therefore part of the template
    // naming, and changing it without renaming the template makes this return null. The joined
    // string lives until the call returns, which keeps the view of it valid.
    return CreateGameObject(std::string(WEAPONS_PICKUPS_PATH) + ToString(weapon), position);
}

ink::Entity* GameFactory::CreateWeaponPickupGrenade(const glm::vec3& position) {
    // The path is written out in full, so it does not follow a change to WEAPONS_PICKUPS_PATH or
    // to the weapon's text.
    return CreateGameObject("Game/WeaponPickups/PickupGrenade", position);
}

ink::Entity* GameFactory::CreateWeaponPickupWaterGun(const glm::vec3& position) {
    return CreateGameObject("Game/WeaponPickups/PickupWaterGun", position);
}

ink::Entity* GameFactory::CreateWeaponPickupFlamethrower(const glm::vec3& position) {
    return CreateGameObject("Game/WeaponPickups/PickupFlamethrower", position);
}

ink::Entity* GameFactory::CreatePickupSpawnEffect(const glm::vec3& position) {
    return CreateGameObject("Game/WeaponPickups/SpawnPickup", position);
}

ink::Entity* GameFactory::CreatePickupEffect(const glm::vec3& position) {
    return CreateGameObject(PICKUP, position);
}

ink::Entity* GameFactory::CreateEnemy(const glm::vec3& position) {
    return CreateGameObject(ENEMY_STICKMAN_PATH, position);
}

ink::Entity* GameFactory::CreateEnemyWaterGun(const glm::vec3& position) {
    return CreateGameObject(ENEMY_STICKMAN_WATERGUN_PATH, position);
}

ink::Entity* GameFactory::CreateEnemyMelee(const glm::vec3& position) {
    return CreateGameObject("Game/EnemyMelee", position);
}

ink::Entity* GameFactory::CreateEnemySpider(const glm::vec3& position) {
    return CreateGameObject(SPIDER, position);
}

ink::Entity* GameFactory::CreateLavaBall(const glm::vec3& position) {
    return CreateGameObject(LAVA_BALL, position);
}

ink::Entity* GameFactory::CreateLavaBallExplosion(const glm::vec3& position) {
    return CreateGameObject(EXPLOSION_LAVA_BALL, position);
}

ink::Entity* GameFactory::CreateGrenadeExplosion(const glm::vec3& position) {
    return CreateGameObject(EXPLOSION_GRENADE, position);
}

ink::Entity* GameFactory::CreateStickmanAppearFx(const glm::vec3& position) {
    return CreateGameObject(STICKMAN_APPEAR_FX, position);
}

void GameFactory::CreateLevel() {
    // The index is read at the moment of the call, so it must be set beforehand. It is appended
    // without padding: 12 gives "Level12".
    ink::Scenes::LoadAdditive(std::string(LEVEL_SCENE) + std::to_string(GameModel::LevelIndex));
}

// Reads its own index, so picking a survival location leaves the chosen level alone.
void GameFactory::CreateLevelSurvival() {
    ink::Scenes::LoadAdditive(std::string(SURVIVAL_LEVEL_SCENE) +
                              std::to_string(GameModel::LevelIndexSurvival));
}
