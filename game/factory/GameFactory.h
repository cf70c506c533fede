#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>

#include "game/model/WeaponsModel.h"

namespace ink {
class Entity;
}

// Turns a resource path into a live object at the top of the scene. It adds nothing to what
// the template holds; whatever the object does comes from the template and from the caller.
// A missing template is reported with its path and gives null, so every caller checks.
class GameFactory {
public:
    GameFactory() = delete;

    static ink::Entity* CreateGameObject(std::string_view path, const glm::vec3& position);
    static ink::Entity* CreateGameObject(std::string_view path, const glm::vec3& position,
                                         const glm::quat& rotation);

    static ink::Entity* CreateBloodImpact(const glm::vec3& position, const glm::quat& rotation);
    static ink::Entity* CreateBulletImpact(const glm::vec3& position, const glm::quat& rotation);
    static ink::Entity* CreateRagdoll(const glm::vec3& position, const glm::quat& rotation);
    static ink::Entity* CreateSpiderRagdoll(const glm::vec3& position, const glm::quat& rotation);

    static ink::Entity* CreateWeaponPickup(WeaponTypes weapon, const glm::vec3& position);
    static ink::Entity* CreateWeaponPickupGrenade(const glm::vec3& position);
    static ink::Entity* CreateWeaponPickupWaterGun(const glm::vec3& position);
    static ink::Entity* CreateWeaponPickupFlamethrower(const glm::vec3& position);
    static ink::Entity* CreatePickupSpawnEffect(const glm::vec3& position);
    static ink::Entity* CreatePickupEffect(const glm::vec3& position);

    static ink::Entity* CreateEnemy(const glm::vec3& position);
    static ink::Entity* CreateEnemyWaterGun(const glm::vec3& position);
    static ink::Entity* CreateEnemyMelee(const glm::vec3& position);
    static ink::Entity* CreateEnemySpider(const glm::vec3& position);
    static ink::Entity* CreateLavaBall(const glm::vec3& position);
    static ink::Entity* CreateLavaBallExplosion(const glm::vec3& position);
    static ink::Entity* CreateGrenadeExplosion(const glm::vec3& position);
    static ink::Entity* CreateStickmanAppearFx(const glm::vec3& position);

    // The content of the level in GameModel::LevelIndex ("Level7") or of the survival location
    // in GameModel::LevelIndexSurvival ("SurvivalLevel0"), added to the host scene. Its objects
    // exist from the next frame on.
    static void CreateLevel();
    static void CreateLevelSurvival();

private:
    static constexpr std::string_view BLOOD_IMPACT = "Game/BloodImpact";
    static constexpr std::string_view BULLET_IMPACT = "Game/BulletImpact";
    static constexpr std::string_view RAGDOLL = "Game/Ragdoll";
    static constexpr std::string_view RAGDOLL_SPIDER = "Game/SpiderRagdoll";
    static constexpr std::string_view WEAPONS_PICKUPS_PATH = "Game/WeaponPickups/Pickup";
    static constexpr std::string_view ENEMY_STICKMAN_PATH = "Game/Enemy";
    static constexpr std::string_view ENEMY_STICKMAN_WATERGUN_PATH = "Game/EnemyWaterGun";
    static constexpr std::string_view LAVA_BALL = "Game/LavaBall";
    static constexpr std::string_view EXPLOSION_LAVA_BALL = "Game/ExplosionLavaBall";
    static constexpr std::string_view SPIDER = "Game/Spider";
    static constexpr std::string_view EXPLOSION_GRENADE = "Game/ExplosionGrenade";
    static constexpr std::string_view STICKMAN_APPEAR_FX = "Game/StickmanAppearFx";
    static constexpr std::string_view PICKUP = "Game/Pickup";
    static constexpr std::string_view LEVEL_SCENE = "Level";
    static constexpr std::string_view SURVIVAL_LEVEL_SCENE = "SurvivalLevel";
};
