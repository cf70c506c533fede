#pragma once

#include "engine/core/World.h"

namespace ink::test {

// Frames of `frame` seconds while their sum on a float clock is short of `seconds`, as the
// timers of game code count: the last frame may end a little after `seconds` (0.02 s at 1/60 s
// is two frames). WorldFixture::Run plays whole frames instead.
inline void RunFor(World& world, float seconds, float frame) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += frame) {
        world.Frame(frame);
    }
}

}  // namespace ink::test
