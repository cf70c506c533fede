/*
 * Creates a gunman at its own position whenever the countdown runs out, drawing the next interval
 * first.
 */
#include "game/world/LevelEnemySpawner.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/factory/GameFactory.h"
#include "game/model/GameModel.h"

void LevelEnemySpawner::Update() {
    _timer -= ink::Time::DeltaTime();
    if (_timer >= 0.0f) {
        return;
    }
    // The draw is 10 to 19 seconds. A draw of 15 with 3 kills waits 12; with 8 kills it gives 7,
    // below INTERVAL_MIN, and waits 11 instead.
    const int32_t interval = ink::Random::Range(INTERVAL_MIN, INTERVAL_MAX + 1) - GameModel::Kills;
    _timer = interval < INTERVAL_MIN ? INTERVAL_FLOOR : float(interval);
    _spawnTries = 0;
    GameFactory::CreateEnemy(GetTransform().Position());
}

void LevelEnemySpawner::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<LevelEnemySpawner>("LevelEnemySpawner")
        .Field("_timer", &LevelEnemySpawner::_timer);
}
