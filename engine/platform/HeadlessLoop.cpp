#include "engine/platform/HeadlessLoop.h"

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace ink {

long HeadlessLoop::Run(World& world, const Limits& limits, std::ostream* trace) {
    const double seconds = limits.seconds.value_or(1e300);
    const long frames = limits.frames.value_or(-1);
    long frame = 0;
    double simulated = 0.0;
    long lastTracedSecond = 0;
    float frameTime = limits.frameTime;
    while ((frames < 0 || frame < frames) && simulated < seconds - 1e-9 &&
           !Application::QuitRequested() && (!limits.clock || limits.clock(frameTime))) {
        world.Frame(frameTime);
        ++frame;
        simulated += frameTime;
        const long second = long(world.Time().time + 1e-6);
        if (trace && second > lastTracedSecond) {
            lastTracedSecond = second;
            *trace << Trace::Snapshot(world).dump() << '\n';
        }
    }
    if (trace) {
        nlohmann::json end = Trace::Snapshot(world);
        end["end"] = true;
        *trace << end.dump() << '\n';
    }
    return frame;
}

}  // namespace ink
