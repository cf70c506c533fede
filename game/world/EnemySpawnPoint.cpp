/*
 * Supplies the enemy-making step of LevelSpawnPoint, choosing between two factory calls by a flag
 * set in the scene; the factory's result is returned unchanged.
 */
#include "game/world/EnemySpawnPoint.h"

#include "engine/core/TypeRegistry.h"
#include "game/factory/GameFactory.h"

ink::Entity* EnemySpawnPoint::CreateEnemy(const glm::vec3& position) {
    return _isMelee ? GameFactory::CreateEnemyMelee(position) : GameFactory::CreateEnemy(position);
}

void EnemySpawnPoint::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<EnemySpawnPoint>("EnemySpawnPoint")
        .Inherit<LevelSpawnPoint>()
        .Field("_isMelee", &EnemySpawnPoint::_isMelee);
}
