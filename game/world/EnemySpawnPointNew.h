#pragma once

#include "game/world/EnemyTypes.h"
#include "game/world/LevelSpawnPoint.h"

// A level spawn point of any enemy kind, spiders included, that also tells each enemy it makes
// how near the player must come before it is noticed.
class EnemySpawnPointNew : public LevelSpawnPoint {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    ink::Entity* CreateEnemy(const glm::vec3& position) override;

private:
    EnemyTypes _enemyType = EnemyTypes::StickmanWaterGun;
    float _minDetectDist = 100.0f;
};
