#pragma once

#include <glm/glm.hpp>

namespace ink {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};       // pixels, origin bottom-left (as the pointer)
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the last frame
};

}  // namespace ink
