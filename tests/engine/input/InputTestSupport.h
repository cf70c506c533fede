#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TestNames.h"

namespace glm {
// Readable vectors in test failures.
inline void PrintTo(const vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace glm

namespace ink::test {

// A source the test drives by hand: whatever is queued is delivered at the next frame start.
class ManualSource : public InputSource {
public:
    void Poll(double time, InputEvents& events) override {
        polledAt = time;
        next.DeliverTo(events);
    }

    InputEventQueue next;
    double polledAt = -1.0;
};

// A world with an input system and one hand-driven source, stepped at a fixed frame time.
class InputWorld {
public:
    explicit InputWorld(float frameTime = 1.0f / 60.0f) : _frameTime(frameTime) {
        _input = &_world.AddSystem(std::make_unique<InputSystem>());
        _input->AddSource(&source);
    }
    ~InputWorld() { _input->RemoveSource(&source); }

    void Frame() { _world.Frame(_frameTime); }
    World& GetWorld() { return _world; }
    InputSystem& Input() { return *_input; }

    ManualSource source;

private:
    World _world;
    InputSystem* _input = nullptr;
    float _frameTime;
};

}  // namespace ink::test
