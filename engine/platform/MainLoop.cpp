/*
 * Drives the windowed game: each pass handles events, measures the time since the last pass, runs
 * a world frame and shows it. While the app is paused it waits for events instead and keeps
 * resetting the time base, so coming back does not produce one huge frame. A limit ends the run
 * only after its last frame has been captured, if asked, and presented. The trace is closed on
 * each way out of the loop.
 */
#include "engine/platform/MainLoop.h"

#include <SDL.h>

#include <optional>

#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

namespace ink {

long MainLoop::Run(World& world, Window& window, SdlInputSource* input, const Limits& limits) {
    // Either system may be absent from the world, so both are checked before use.
    RenderSystem* render = world.GetSystem<RenderSystem>();
    InputSystem* inputSystem = world.GetSystem<InputSystem>();
    const double frequency = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long frames = 0;
    double elapsed = 0.0;
    std::optional<TraceWriter> trace;
    if (limits.trace) {
        trace.emplace(*limits.trace);
    }
    while (!Application::QuitRequested()) {
        window.PumpEvents(input);
        // A quit found while pumping stops here, before another frame runs.
        if (Application::QuitRequested()) {
            break;
        }
        if (Application::IsPaused()) {
            window.WaitForEvents(100);
            last = SDL_GetPerformanceCounter();  // time away from the game is not frame time
            continue;
        }
        const glm::ivec2 size = window.DrawableSize();
        if (render) {
            render->SetViewport(size.x, size.y);
        }
        if (inputSystem) {
            inputSystem->SetScreenSize(size.x, size.y);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = float(double(now - last) / frequency);
        last = now;
        // The measured time goes in and the callback may overwrite it, so a replay's own value
        // reaches the world.
        if (limits.frameTime && !limits.frameTime(dt)) {
            break;
        }
        world.Frame(dt);
        ++frames;
        if (trace) {
            trace->AfterFrame(world);
        }
        // A long stall counts for at most MAX_FRAME_TIME towards the limit in seconds.
        elapsed += std::min(dt, World::MAX_FRAME_TIME);
        const bool done = (limits.frames && frames >= *limits.frames) ||
                          (limits.seconds && elapsed >= *limits.seconds);
        // The back buffer must be read before Present, since its contents are undefined after the
        // swap.
        if (done && !limits.screenshot.empty()) {
            ScreenCapture::WriteBackBuffer(limits.screenshot, size.x, size.y);
        }
        window.Present();
        if (done) {
            break;
        }
        if (!window.HasVsync()) {
            // At 60 frames a second the budget is about 16.67 ms: a frame that took 5 ms leaves
            // 11.67, cut to a delay of 11.
            const double spent = double(SDL_GetPerformanceCounter() - now) / frequency;
            const double budget = 1.0 / FALLBACK_FPS;
            if (spent < budget) {
                SDL_Delay(Uint32((budget - spent) * 1000.0));
            }
        }
    }
    if (trace) {
        trace->End(world);
    }
    return frames;
}

}  // namespace ink
