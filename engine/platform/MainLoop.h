#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace ink {

class SdlInputSource;
class Window;
class World;

// The windowed frame loop: events, one world frame in the engine's frame order (drawing
// included), then the picture is shown. A paused app runs no frames and idles until it is
// back.
class MainLoop {
public:
    struct Limits {
        std::optional<long> frames;     // stop after this many frames
        std::optional<double> seconds;  // stop once this much frame time has run
        std::string screenshot;         // PNG of the last frame, when a limit ends the run
        // Gives each frame's time in place of the clock (a replay), false to stop.
        std::function<bool(float&)> frameTime;
        // The run's trace (see TraceWriter), when one is asked for.
        std::ostream* trace = nullptr;
    };

    // Runs until the app quits or a limit is reached; returns the number of frames run.
    static long Run(World& world, Window& window, SdlInputSource* input, const Limits& limits);

    // Without vsync the loop paces itself to this rate rather than spin.
    static constexpr int FALLBACK_FPS = 60;
};

}  // namespace ink
