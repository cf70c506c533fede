#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"

namespace glm {
// Readable vectors in test failures.
inline void PrintTo(const vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace glm

namespace ink::test {

// A table row's text as a test name: letters and digits only, words joined by '_'. Quotes and
// brackets in test names or printed parameters break CTest's test discovery.
inline std::string Identifier(std::string_view text) {
    std::string out;
    bool gap = false;
    for (char c : text) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            gap = !out.empty();
            continue;
        }
        if (gap) {
            out += '_';
            gap = false;
        }
        out += c;
    }
    return out;
}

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
