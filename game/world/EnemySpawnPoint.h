#pragma once

#include "game/world/LevelSpawnPoint.h"

// A level spawn point of stickmen: brawlers when `_isMelee`, gunmen otherwise.
class EnemySpawnPoint : public LevelSpawnPoint {
public:
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    ink::Entity* CreateEnemy(const glm::vec3& position) override;

private:
    bool _isMelee = false;
};
