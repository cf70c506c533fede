/*
 * Runs a spawn point on two clocks: Update counts down to the next spawn attempt, while a
 * repeating call measures how far away the player is. Attempts read the stored `dist`, so they can
 * act on a distance one check old. Both paths end in Remove, which undoes the listing made in
 * Start.
 */
#include "game/world/LevelSpawnPoint.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/model/GameModel.h"

void LevelSpawnPoint::OnEnable() {
    _live.Add(this);
    GameModel::OnGameOver.Subscribe(this, &LevelSpawnPoint::OnGameOver);
}

void LevelSpawnPoint::OnDisable() {
    _live.Remove(this);
    GameModel::OnGameOver.Unsubscribe(this, &LevelSpawnPoint::OnGameOver);
}

void LevelSpawnPoint::OnGameOver() {
    _matchLost = true;
}

void LevelSpawnPoint::Start() {
    GameModel::AddEnemy(&GetEntity());
    if (const ink::Transform* player = GameModel::PlayerTransform()) {
        dist = glm::distance(GetTransform().Position(), player->Position());
    }
    // The random part gives points their own check intervals, so a level full of them doesn't
    // measure in step. The call goes by name and must match the name given in RegisterType.
    const float r = ink::Random::Value();
    InvokeRepeating("CheckDistToDestroy", FIRST_CHECK, 1.0f + r);
}

void LevelSpawnPoint::Update() {
    _timer -= ink::Time::DeltaTime();
    if (_timer < 0.0f && !_removed) {
        SpawnAttempt();
    }
}

void LevelSpawnPoint::SpawnAttempt() {
    _timer = ink::Random::Range(_timerMin, _timerMax);
    // A dead player draws no more enemies.
    if (!(dist < _minSpawnDist) || _matchLost || !GameModel::PlayerTransform()) {
        // Replaces the interval just drawn, so a player who comes into range is noticed within
        // about a second.
        _timer = OUT_OF_RANGE_RETRY;
        return;
    }
    if (_enemyCount >= 1 && !CreateEnemy(GetTransform().Position())) {
        ink::Log::Error("Spawn point \"", GetEntity().Name(),
                        "\" could not create its enemy; its stock goes down all the same.");
    }
    // A stock of 6 gives enemies on attempts one to six; the seventh creates none, reaches -1 and
    // removes the point, one interval after the last enemy.
    _enemyCount -= 1;
    if (_enemyCount < 0) {
        Remove();
    }
}

void LevelSpawnPoint::CheckDistToDestroy() {
    const ink::Transform* player = GameModel::PlayerTransform();
    if (!player) {
        return;
    }
    dist = glm::distance(GetTransform().Position(), player->Position());
    if (dist < _distToDestroy) {
        Remove();
    }
}

void LevelSpawnPoint::Remove() {
    if (_removed) {
        return;
    }
    _removed = true;
    CancelInvoke();
    GameModel::RemoveEnemy(&GetEntity());
    GetWorld().Destroy(&GetEntity());
}

void LevelSpawnPoint::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<LevelSpawnPoint>("LevelSpawnPoint")
        .Field("_timer", &LevelSpawnPoint::_timer)
        .Field("_pointToSpawn", &LevelSpawnPoint::_pointToSpawn)
        .Field("_distToDestroy", &LevelSpawnPoint::_distToDestroy)
        .Field("_enemyCount", &LevelSpawnPoint::_enemyCount)
        .Field("_minSpawnDist", &LevelSpawnPoint::_minSpawnDist)
        .Field("_timerMin", &LevelSpawnPoint::_timerMin)
        .Field("_timerMax", &LevelSpawnPoint::_timerMax)
        .Method("CheckDistToDestroy", &LevelSpawnPoint::CheckDistToDestroy);
}
