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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ink {

namespace {

// One run of the loop: the same clock and frame steps on the desktop, where the loop is ours,
// and in the browser, which calls Step on each animation frame.
class Loop {
public:
    Loop(World& world, Window& window, SdlInputSource* input, const MainLoop::Limits& limits)
        : _world(world),
          _window(window),
          _input(input),
          _limits(limits),
          _render(world.GetSystem<RenderSystem>()),
          _inputSystem(world.GetSystem<InputSystem>()),
          _frequency(double(SDL_GetPerformanceFrequency())),
          _last(SDL_GetPerformanceCounter()) {
        if (limits.trace) {
            _trace.emplace(*limits.trace);
        }
    }

    // One turn of the loop; false once the run is over (and then its trace is ended).
    bool Step() {
        const bool more = Turn();
        if (!more && _trace) {
            _trace->End(_world);
            _trace.reset();
        }
        return more;
    }

    long Frames() const { return _frames; }

private:
    bool Turn() {
        if (Application::QuitRequested()) {
            return false;
        }
        _window.PumpEvents(_input);
        if (Application::QuitRequested()) {
            return false;
        }
        if (Application::IsPaused()) {
#ifndef __EMSCRIPTEN__
            _window.WaitForEvents(100);
#endif
            _last = SDL_GetPerformanceCounter();  // time away from the game is not frame time
            return true;
        }
        const glm::ivec2 size = _window.DrawableSize();
        if (_render) {
            _render->SetViewport(size.x, size.y);
        }
        if (_inputSystem) {
            _inputSystem->SetScreenSize(size.x, size.y);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = float(double(now - _last) / _frequency);
        _last = now;
        if (_limits.frameTime && !_limits.frameTime(dt)) {
            return false;
        }
        _world.Frame(dt);
        ++_frames;
        if (_trace) {
            _trace->AfterFrame(_world);
        }
        _elapsed += std::min(dt, World::MAX_FRAME_TIME);
        const bool done = (_limits.frames && _frames >= *_limits.frames) ||
                          (_limits.seconds && _elapsed >= *_limits.seconds);
        if (done && !_limits.screenshot.empty()) {
            ScreenCapture::WriteBackBuffer(_limits.screenshot, size.x, size.y);
        }
        _window.Present();
        if (done) {
            return false;
        }
        if (!_window.HasVsync()) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / _frequency;
            const double budget = 1.0 / MainLoop::FALLBACK_FPS;
            if (spent < budget) {
                SDL_Delay(Uint32((budget - spent) * 1000.0));
            }
        }
        return true;
    }

    World& _world;
    Window& _window;
    SdlInputSource* _input;
    const MainLoop::Limits& _limits;
    RenderSystem* _render;
    InputSystem* _inputSystem;
    const double _frequency;
    Uint64 _last;
    long _frames = 0;
    double _elapsed = 0.0;
    std::optional<TraceWriter> _trace;
};

}  // namespace

long MainLoop::Run(World& world, Window& window, SdlInputSource* input, const Limits& limits) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls a step on each animation frame, and this call never
    // returns (what the caller holds on its stack stays where it is). A run that ends stops
    // asking for frames and tells the page, which says so.
    static Loop* loop = nullptr;
    loop = new Loop(world, window, input, limits);
    emscripten_set_main_loop(
        [] {
            if (!loop->Step()) {
                emscripten_cancel_main_loop();
                EM_ASM({
                    if (Module.inkfireEnded) {
                        Module.inkfireEnded();
                    }
                });
            }
        },
        0, 1);
    return loop->Frames();
#else
    Loop loop(world, window, input, limits);
    while (loop.Step()) {
    }
    return loop.Frames();
#endif
}

}  // namespace ink
