#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "game/world/EnemyTypes.h"

namespace ink {
class Camera;
class TypeRegistry;
}  // namespace ink

// Keeps a survival arena coming at the player: on a timer that shortens with every kill it shows
// an appearance effect at a spawn point away from the player and, a moment later, creates an
// enemy there. Disabling the component stops the spawning.
class EnemySpawner : public ink::Component {
public:
    static constexpr float SPAWN_DELAY = 0.3f;
    // The arena needs a moment to settle before the first enemy comes.
    static constexpr float FIRST_SPAWN_AFTER = 1.0f;
    static constexpr int32_t MAX_SPAWN_TRIES = 8;
    static constexpr float MELEE_ATTACK_RANGE = 4.0f;

    void SetCamera(ink::Camera* camera);

    float Timer() const { return _timer; }
    ink::Entity* PendingPoint() const { return _pointToSpawn.Get(); }
    int32_t SpawnTries() const { return _spawnTries; }

    bool EnemiesRunAway = false;
    bool IncreaseShootRadiusWithKills = true;
    EnemyTypes enemyType = EnemyTypes::StickmanWaterGun;

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    void StartSpawn();
    void ChooseSpawnPosition();
    void SpawnEnemy();

    float _timer = 1.0f;
    std::vector<ink::Handle<ink::Entity>> _positions;
    ink::Handle<ink::Camera> _camera;
    ink::Handle<ink::Entity> _pointToSpawn;
    int32_t _spawnTries = 0;
    int32_t _speedMin = 6;
    int32_t _speedMax = 10;
    int32_t _timerRangeMin = 10;
    int32_t _timerRangeMax = 20;
    int32_t _timerFianlMin = 10;
    bool _decreaseTimerWithKills = true;
    std::vector<EnemyTypes> _enemyTypes;
    float _minSpawnDist = 30.0f;
};
