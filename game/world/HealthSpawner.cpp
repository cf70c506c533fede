/*
 * Alternates between two states held as a member function pointer that Update calls each frame.
 * Start shows the kit, StartEmpty begins a random wait when the kit is taken, and ActionEmpty
 * returns to the shown state.
 */
#include "game/world/HealthSpawner.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/model/GameModel.h"

void HealthSpawner::Start() {
    StartHealth();
}

void HealthSpawner::Update() {
    if (_action) {
        (this->*_action)();
    }
}

void HealthSpawner::StartHealth() {
    // The state is set before the kit is checked, so a missing kit is logged once here and not on
    // each frame.
    _action = &HealthSpawner::ActionHealth;
    if (!_health) {
        ink::Log::Error("HealthSpawner on \"", GetEntity().Name(), "\" has no health kit to show.");
        return;
    }
    _health->SetActive(true);
}

// Nothing to poll while the kit is out: the way to the empty state is an outside call to
// StartEmpty.
void HealthSpawner::ActionHealth() {}

void HealthSpawner::StartEmpty() {
    _timer = ink::Random::Range(_timerMin, _timerMax);
    _action = &HealthSpawner::ActionEmpty;
}

void HealthSpawner::ActionEmpty() {
    _timer -= ink::Time::DeltaTime();
    if (_timer >= 0.0f) {
        return;
    }
    if (!_useMinDistance) {
        StartHealth();
        return;
    }
    // The timer stays below zero from here on, so the distance is tested again each frame until
    // the player is far enough away. Without a player the spawner stays empty.
    const ink::Transform* player = GameModel::PlayerTransform();
    if (player && glm::distance(GetTransform().Position(), player->Position()) > _minDistance) {
        StartHealth();
    }
}

void HealthSpawner::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<HealthSpawner>("HealthSpawner")
        .Field("_health", &HealthSpawner::_health)
        .Field("_useMinDistance", &HealthSpawner::_useMinDistance)
        .Field("_minDistance", &HealthSpawner::_minDistance)
        .Field("_timerMin", &HealthSpawner::_timerMin)
        .Field("_timerMax", &HealthSpawner::_timerMax)
        .Method("StartEmpty", &HealthSpawner::StartEmpty);
}
