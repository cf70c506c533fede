#pragma once

#include "engine/input/InputEvents.h"

namespace ink {

// Where input comes from: live devices, a script, the autopilot. Polled once per frame, at the
// start of the frame, with the time the frame starts at: real (unscaled) seconds since the world
// started, which go on while the game is paused.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(double time, InputEvents& events) = 0;
};

}  // namespace ink
