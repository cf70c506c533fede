#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "game/factory/GameFactory.h"
#include "game/model/GameModel.h"
#include "game/world/EnemySpawner.h"

// Keeps K enemies alive at an arena's spawn points, its spawners switched off, in the arena's
// own mix of brawlers and gunmen.
class Crowd {
public:
    explicit Crowd(ink::World& world) {
        for (EnemySpawner* spawner : world.FindObjectsOfType<EnemySpawner>()) {
            spawner->SetEnabled(false);
            for (ink::Entity* point : spawner->GetEntity().Children()) {
                _points.push_back(point->GetTransform().Position());
            }
        }
    }

    bool HasPoints() const { return !_points.empty(); }

    void Hold(size_t k) {
        std::erase_if(_enemies, [](const ink::Handle<ink::Entity>& e) { return !e; });
        while (_enemies.size() < k) {
            const glm::vec3& at = _points[_next % _points.size()];
            ink::Entity* enemy =
                _next % 3 == 0 ? GameFactory::CreateEnemyMelee(at) : GameFactory::CreateEnemy(at);
            ++_next;
            if (!enemy) {
                return;
            }
            _enemies.emplace_back(enemy);
        }
    }

    size_t Live() const { return _enemies.size(); }

private:
    std::vector<glm::vec3> _points;
    std::vector<ink::Handle<ink::Entity>> _enemies;
    size_t _next = 0;
};

// The arena the crowd benchmarks play in (Fire Wars), stepped at a fixed frame time.
namespace crowd_arena {

constexpr int LOCATION = 5;
constexpr float FRAME = 1.0f / 60.0f;
constexpr unsigned SEED = 7;
// The arena settles and the crowd is brought up to K before anything is measured.
constexpr float WARM_UP_SECONDS = 3.0f;

// With the match on and the player kept alive, runs `frame` until the arena has settled and
// its crowd is up to `k`. Null, said on stderr, for an arena without spawn points.
inline std::unique_ptr<Crowd> BringUp(ink::World& world, size_t k,
                                      const std::function<void()>& frame) {
    GameModel::GodMode = true;
    while (world.Time().time < 0.5) {
        frame();
    }
    auto crowd = std::make_unique<Crowd>(world);
    if (!crowd->HasPoints()) {
        std::fprintf(stderr, "the arena has no spawn points\n");
        return nullptr;
    }
    while (world.Time().time < WARM_UP_SECONDS) {
        crowd->Hold(k);
        frame();
    }
    return crowd;
}

}  // namespace crowd_arena
