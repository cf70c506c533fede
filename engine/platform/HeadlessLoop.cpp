/*
 * Runs world frames back to back, without waiting, until a limit, a quit request or the clock ends
 * the run, and feeds each finished frame to the trace when there is one.
 */
#include "engine/platform/HeadlessLoop.h"

#include <optional>

#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace ink {

long HeadlessLoop::Run(World& world, const Limits& limits, std::ostream* trace) {
    const double seconds = limits.seconds.value_or(1e300);
    const long frames = limits.frames.value_or(-1);
    long frame = 0;
    double simulated = 0.0;
    std::optional<TraceWriter> writer;
    if (trace) {
        writer.emplace(*trace);
    }
    float frameTime = limits.frameTime;
    // The slack keeps a sum that rounding left a hair under the limit from running an extra frame.
    // The clock is asked last, so it is not advanced for a frame another condition has already
    // ruled out.
    while ((frames < 0 || frame < frames) && simulated < seconds - 1e-9 &&
           !Application::QuitRequested() && (!limits.clock || limits.clock(frameTime))) {
        world.Frame(frameTime);
        ++frame;
        simulated += frameTime;
        if (writer) {
            writer->AfterFrame(world);
        }
    }
    if (writer) {
        writer->End(world);
    }
    return frame;
}

}  // namespace ink
