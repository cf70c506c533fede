/*
 * Supplies the enemy-making step of LevelSpawnPoint: the configured type picks a factory call, and
 * the new enemy then receives this point's detection distance.
 */
#include "game/world/EnemySpawnPointNew.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/enemies/EnemyBase.h"
#include "game/factory/GameFactory.h"

ink::Entity* EnemySpawnPointNew::CreateEnemy(const glm::vec3& position) {
    // Stays null if the type matches no case, which ends in a null result.
    ink::Entity* created = nullptr;
    switch (_enemyType) {
        case EnemyTypes::StickmanWaterGun:
            created = GameFactory::CreateEnemyWaterGun(position);
            break;
        case EnemyTypes::StickmanGun:
            created = GameFactory::CreateEnemy(position);
            break;
        case EnemyTypes::StickmanMelee:
            created = GameFactory::CreateEnemyMelee(position);
            break;
        case EnemyTypes::Spider:
            created = GameFactory::CreateEnemySpider(position);
            break;
    }
    // The distance lives on EnemyBase, so an entity without that component is reported as null,
    // just like a failed creation.
    EnemyBase* enemy = created ? created->GetComponent<EnemyBase>() : nullptr;
    if (!enemy) {
        return nullptr;
    }
    enemy->_minDetectDist = _minDetectDist;
    return created;
}

void EnemySpawnPointNew::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<EnemySpawnPointNew>("EnemySpawnPointNew")
        .Inherit<LevelSpawnPoint>()
        .Field("_enemyType", &EnemySpawnPointNew::_enemyType)
        .Field("_minDetectDist", &EnemySpawnPointNew::_minDetectDist);
}
