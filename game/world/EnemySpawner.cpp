/*
 * Runs a two-stage spawn cycle. Update counts _timer down and calls StartSpawn, which first sets
 * the next interval, then has ChooseSpawnPosition pick a point, settles enemyType and shows the
 * appearance effect. SpawnEnemy follows SPAWN_DELAY seconds later through Invoke and reads its
 * input back from _pointToSpawn and enemyType. Those two members carry the pending spawn, so an
 * interval shorter than SPAWN_DELAY would overwrite them before use.
 */
#include "game/world/EnemySpawner.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/enemies/EnemyStickman.h"
#include "game/enemies/EnemyStickmanMelee.h"
#include "game/factory/GameFactory.h"
#include "game/model/GameModel.h"

void EnemySpawner::SetCamera(ink::Camera* camera) {
    _camera = camera;
}

void EnemySpawner::Update() {
    _timer -= ink::Time::DeltaTime();
    if (_timer < 0.0f && ink::Time::TimeSinceLevelLoad() > FIRST_SPAWN_AFTER) {
        StartSpawn();
    }
}

void EnemySpawner::StartSpawn() {
    // With the defaults the draw is 10 to 19, as the integer upper bound is exclusive. A draw of
    // 17 with 5 kills gives 12 seconds; a draw of 12 gives 7, which is raised to the floor of 10.
    int32_t interval = ink::Random::Range(_timerRangeMin, _timerRangeMax);
    if (_decreaseTimerWithKills) {
        interval -= GameModel::Kills;
    }
    if (interval < _timerFianlMin) {
        interval = _timerFianlMin;
    }
    _timer = static_cast<float>(interval);

    // The timer is already reset here, so a spawn that cannot happen waits a full interval instead
    // of retrying each frame. ChooseSpawnPosition relies on both tests: it indexes _positions and
    // dereferences PlayerTransform without checking either.
    if (_positions.empty() || !GameModel::PlayerEntity()) {
        return;
    }
    _spawnTries = 0;
    ChooseSpawnPosition();
    if (!_pointToSpawn) {
        ink::Log::Error("EnemySpawner on \"", GetEntity().Name(),
                        "\" drew a spawn position that is missing; nothing spawns this time.");
        return;
    }

    // Overwrites whatever enemyType held before, so an empty _enemyTypes list yields gunmen.
    enemyType = EnemyTypes::StickmanGun;
    if (!_enemyTypes.empty()) {
        enemyType = _enemyTypes[ink::Random::Range(0, static_cast<int>(_enemyTypes.size()))];
    }
    GameFactory::CreateStickmanAppearFx(_pointToSpawn->GetTransform().Position());
    Invoke("SpawnEnemy", SPAWN_DELAY);
}

// Draws at random, repeats possible, until a point lies farther than _minSpawnDist from the
// player. With a limit of 30, draws at 12, 25 and 41 units stop at the third. After
// MAX_SPAWN_TRIES the last draw is kept even if it is too close, so the loop ends on any layout. A
// missing entity counts as distance 0, and StartSpawn handles the case where it is the one kept.
void EnemySpawner::ChooseSpawnPosition() {
    const glm::vec3 player = GameModel::PlayerTransform()->Position();
    ink::Handle<ink::Entity> drawn;
    float distance = 0.0f;
    do {
        ++_spawnTries;
        drawn = _positions[ink::Random::Range(0, static_cast<int>(_positions.size()))];
        distance = drawn ? glm::distance(drawn->GetTransform().Position(), player) : 0.0f;
    } while (!(distance > _minSpawnDist) && _spawnTries < MAX_SPAWN_TRIES);
    _pointToSpawn = drawn;
}

void EnemySpawner::SpawnEnemy() {
    if (!_pointToSpawn) {
        return;
    }
    // The position is read afresh, so if the point moved during the delay the enemy appears at its
    // new place, not where the effect was shown.
    const glm::vec3 at = _pointToSpawn->GetTransform().Position();
    switch (enemyType) {
        // This kind receives a speed but neither of the two behaviour flags that the gunman gets.
        case EnemyTypes::StickmanWaterGun: {
            ink::Entity* created = GameFactory::CreateEnemyWaterGun(at);
            EnemyStickman* enemy = created ? created->GetComponent<EnemyStickman>() : nullptr;
            if (enemy) {
                enemy->SetSpeed(static_cast<float>(ink::Random::Range(_speedMin, _speedMax)));
            }
            break;
        }
        case EnemyTypes::StickmanGun: {
            ink::Entity* created = GameFactory::CreateEnemy(at);
            EnemyStickman* enemy = created ? created->GetComponent<EnemyStickman>() : nullptr;
            if (enemy) {
                enemy->SetSpeed(static_cast<float>(ink::Random::Range(_speedMin, _speedMax)));
                enemy->SetRunsAway(EnemiesRunAway);
                enemy->SetIncreaseShootRadius(IncreaseShootRadiusWithKills);
            }
            break;
        }
        case EnemyTypes::StickmanMelee: {
            ink::Entity* created = GameFactory::CreateEnemyMelee(at);
            EnemyStickmanMelee* enemy =
                created ? created->GetComponent<EnemyStickmanMelee>() : nullptr;
            if (enemy) {
                enemy->SetSpeed(static_cast<float>(ink::Random::Range(_speedMin, _speedMax)));
                enemy->SetRunsAway(EnemiesRunAway);
                enemy->SetMelleeAttackDist(MELEE_ATTACK_RANGE);
            }
            break;
        }
        case EnemyTypes::Spider:
        default:
            // Spiders come from the level spawn points only.
            break;
    }
}

void EnemySpawner::RegisterType(ink::TypeRegistry& registry) {
    registry.AddEnum<EnemyTypes>("EnemyTypes", {{"StickmanWaterGun", EnemyTypes::StickmanWaterGun},
                                                {"StickmanGun", EnemyTypes::StickmanGun},
                                                {"StickmanMelee", EnemyTypes::StickmanMelee},
                                                {"Spider", EnemyTypes::Spider}});
    // The "SpawnEnemy" entry must keep the same spelling as the name StartSpawn passes to Invoke.
    registry.Add<EnemySpawner>("EnemySpawner")
        .Field("_timer", &EnemySpawner::_timer)
        .Field("_positions", &EnemySpawner::_positions)
        .Field("_speedMin", &EnemySpawner::_speedMin)
        .Field("_speedMax", &EnemySpawner::_speedMax)
        .Field("_timerRangeMin", &EnemySpawner::_timerRangeMin)
        .Field("_timerRangeMax", &EnemySpawner::_timerRangeMax)
        .Field("_timerFianlMin", &EnemySpawner::_timerFianlMin)
        .Field("_decreaseTimerWithKills", &EnemySpawner::_decreaseTimerWithKills)
        .Field("_enemyTypes", &EnemySpawner::_enemyTypes)
        .Field("_minSpawnDist", &EnemySpawner::_minSpawnDist)
        .Field("EnemiesRunAway", &EnemySpawner::EnemiesRunAway)
        .Field("IncreaseShootRadiusWithKills", &EnemySpawner::IncreaseShootRadiusWithKills)
        .Method("SpawnEnemy", &EnemySpawner::SpawnEnemy);
}
