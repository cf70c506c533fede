#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace ink {

// Static facade for game code. Without a live InputSystem nothing is held, there are no
// touches and the screen reads as the default size.
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetButton(std::string_view button);
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);
    // Went down this frame and nobody has acted on it yet: the caller acts on it, and for the
    // rest of the frame it reads as not pressed (see InputSystem).
    static bool UseKeyDown(Key key);
    static bool UseButtonDown(std::string_view button);
    static float GetAxis(std::string_view axis);
    static int TouchCount();
    static Touch GetTouch(int index);
    static glm::vec2 MousePosition();
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace ink
