/*
 * Forwards to whichever world World::Current() returns at the moment of the call, so nothing is
 * kept here between calls; the fixed step alone is a constant.
 */
#pragma once

#include "engine/core/World.h"

namespace ink {

// Static facade over the current world's clock.
class Time {
public:
    static float DeltaTime() { return World::Current().Time().deltaTime; }
    static float UnscaledDeltaTime() { return World::Current().Time().unscaledDeltaTime; }
    static float FixedDeltaTime() { return World::FIXED_STEP; }
    static float TimeScale() { return World::Current().Time().timeScale; }
    static void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
    // The clock is a double: past 131072 s, neighbouring floats lie 1/64 s apart.
    static float Now() { return float(World::Current().Time().time); }
    static float TimeSinceLevelLoad() { return World::Current().TimeSinceSceneLoad(); }
    static int FrameCount() { return World::Current().Time().frameCount; }
};

}  // namespace ink
