#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {
class Camera;
class TypeRegistry;
}  // namespace ink

// Endless gunmen from one place in a level, on a timer that shortens with kills down to a
// floor. It is not on the enemies list: it never keeps a level from being cleared.
class LevelEnemySpawner : public ink::Component {
public:
    static constexpr int32_t INTERVAL_MIN = 10;
    static constexpr int32_t INTERVAL_MAX = 19;
    // The floor: a drawn interval below INTERVAL_MIN waits this long instead.
    static constexpr float INTERVAL_FLOOR = 11.0f;

    float Timer() const { return _timer; }

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Update() override;

private:
    float _timer = 0.0f;
    ink::Handle<ink::Camera> _camera;
    int32_t _spawnTries = 0;
};
