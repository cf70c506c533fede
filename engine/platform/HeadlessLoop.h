#pragma once

#include <functional>
#include <optional>
#include <ostream>

namespace ink {

class World;

// The frame loop without a window, beside the windowed MainLoop: fixed-rate frames as fast as
// the machine runs them, so a run with the same seed and input repeats exactly (tests,
// benchmarks, the headless demo). It stops at a limit or when the app asks to quit.
class HeadlessLoop {
public:
    struct Limits {
        float frameTime = 1.0f / 60.0f;
        std::optional<long> frames;     // stop after this many frames
        std::optional<double> seconds;  // stop once this much frame time has run
        // Gives each frame's time in place of `frameTime` (a replay), false to stop.
        std::function<bool(float&)> clock;
    };

    // With `trace`, writes a snapshot of the world (a JSON line) after each simulated second
    // and one marked "end" when the run stops. Returns the number of frames run.
    static long Run(World& world, const Limits& limits, std::ostream* trace = nullptr);
};

}  // namespace ink
