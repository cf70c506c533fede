#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/input/Key.h"

namespace ink {

// One frame's worth of input as a source reports it. Sources describe changes (down, up, axis
// values, touch moves); InputSystem turns them into the per-frame state below.
class InputEvents {
public:
    virtual ~InputEvents() = default;
    virtual void KeyDown(Key key) = 0;
    virtual void KeyUp(Key key) = 0;
    virtual void ButtonDown(const std::string& button) = 0;
    // Goes down by the same physical press as the key or button this source reported down just
    // before it (one pad button bound to two actions): whoever takes one takes them all.
    virtual void ButtonDownAlso(const std::string& button) = 0;
    virtual void ButtonUp(const std::string& button) = 0;
    // A source-held axis value in -1..1 (a stick, a script); it stays until changed.
    virtual void SetAxis(const std::string& axis, float value) = 0;
    // Touch positions are normalised 0..1 of the screen (x right, y up).
    virtual void TouchBegin(int finger, glm::vec2 normalized) = 0;
    virtual void TouchMove(int finger, glm::vec2 normalized) = 0;
    virtual void TouchEnd(int finger) = 0;
    virtual void PointerMove(glm::vec2 normalized) = 0;
};

}  // namespace ink
