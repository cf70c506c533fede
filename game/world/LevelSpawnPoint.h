#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace ink {
class TypeRegistry;
}  // namespace ink

// A place in a level that sends a limited stock of enemies at the player, one every
// `_timerMin`..`_timerMax` seconds while the player is within `_minSpawnDist`. It stands on the
// enemies list like a live enemy, so a level is not cleared while it remains, and leaves the
// list (and the level) when the player comes within `_distToDestroy` or its stock is used up.
// The kinds differ only in what they create.
class LevelSpawnPoint : public ink::Component {
public:
    static constexpr float FIRST_CHECK = 1.0f;
    static constexpr float OUT_OF_RANGE_RETRY = 1.0f;

    // Every spawn point switched on, in every world, in the order they were made.
    static const std::vector<LevelSpawnPoint*>& Live() { return _live.Items(); }

    int32_t EnemyCount() const { return _enemyCount; }
    float Dist() const { return dist; }

    // Registers the shared fields and methods; each kind takes them over with Inherit.
    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Creates one enemy at `position`; null when nothing could be made.
    virtual ink::Entity* CreateEnemy(const glm::vec3& position) = 0;

private:
    void OnGameOver();
    void SpawnAttempt();
    void CheckDistToDestroy();
    // Safe to call again: the point leaves the list and the level once.
    void Remove();

protected:
    float _timer = 0.0f;
    ink::Handle<ink::Entity> _pointToSpawn;
    float _distToDestroy = 40.0f;
    int32_t _enemyCount = 6;
    float _minSpawnDist = 140.0f;
    float _timerMin = 10.0f;
    float _timerMax = 30.0f;
    // Measured when the point starts; until a player is there to measure, it is out of range.
    float dist = std::numeric_limits<float>::infinity();

private:
    bool _removed = false;
    bool _matchLost = false;

    inline static ink::Registry<LevelSpawnPoint> _live;
};
