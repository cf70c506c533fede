/*
 * Opens the SDL window and its OpenGL context, turns SDL's events into engine calls, and shows
 * finished frames. Open must succeed before anything else is used; it gives back a complete window
 * or null with a reason. PumpEvents then drains the queue, keeping two flags, focus lost and
 * minimised, from which UpdatePause derives the application's pause state. Present ends a frame,
 * and the destructor shuts SDL down as a whole.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Application.h"
#include "engine/render/OpenGl.h"
#include "engine/render/ScreenCapture.h"

namespace ink {

namespace {
SDL_Window* Sdl(void* window) {
    return static_cast<SDL_Window*>(window);
}
}  // namespace

bool Window::DisplayAvailable(std::string& reason) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // Probing without any display to find only makes the display libraries complain.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !(asked && *asked)) {
        reason = "no display found";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("the display cannot be used (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool standIn =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (standIn && !(asked && std::strcmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        reason = "no display found";
        return false;
    }
    return true;
}

std::unique_ptr<Window> Window::Open(const Config& config, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start: ") + SDL_GetError();
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) {
        // The desktop variant covers the screen at its current resolution instead of switching the
        // display mode.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // From here on a failing return destroys `w`, whose destructor releases what was made so far
    // and quits SDL. The error text is copied out of SDL before that happens.
    std::unique_ptr<Window> w(new Window());
    w->_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!w->_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->_context = SDL_GL_CreateContext(Sdl(w->_window));
    if (!w->_context) {
        error = std::string("cannot get OpenGL 3.3: ") + SDL_GetError();
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // The browser paces the frames to the display (the frame loop runs on its animation frames).
    w->_vsync = true;
#else
    // epoxy gives the version as ten times the major number plus the minor: 3.3 is 33, and 4.6 is
    // 46, split below by / 10 and % 10. It needs a current context, which SDL_GL_CreateContext has
    // just made current.
    if (epoxy_gl_version() < 33) {
        error = "the graphics driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) +
                "." + std::to_string(epoxy_gl_version() % 10) + ", the game needs 3.3";
        return nullptr;
    }
    // Adaptive vsync first (a late frame tears instead of waiting a whole refresh), then plain.
    w->_vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
#endif
    Application::SetHasWindow(true);
    return w;
}

// The context goes before the window it draws to, and SDL itself last. The null checks matter for
// a window that Open gave up on halfway.
Window::~Window() {
    Application::SetHasWindow(false);
    if (_context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window) {
        SDL_DestroyWindow(Sdl(_window));
    }
    SDL_Quit();
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(_window), &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(Sdl(_window), &w, &h);
    return {w, h};
}

bool Window::Fullscreen() const {
    // The desktop flag contains the plain full-screen bit, so a non-zero result covers either kind
    // of full screen.
    return (SDL_GetWindowFlags(Sdl(_window)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(Sdl(_window), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
        0) {
        Log::Warning("Cannot switch full screen ", fullscreen ? "on" : "off", ": ", SDL_GetError());
    }
}

void Window::SetSize(glm::ivec2 size) {
    SDL_SetWindowSize(Sdl(_window), size.x, size.y);
}

// Either reason alone keeps the game paused: regaining focus while still minimised does not resume
// it.
void Window::UpdatePause() {
    Application::SetPaused(_focusLost || _minimised);
}

void Window::PumpEvents(SdlInputSource* input) {
    if (input) {
        int w = 0, h = 0;
        SDL_GetWindowSize(Sdl(_window), &w, &h);
        // Set before the events are read, and in window units rather than pixels, the units SDL
        // reports mouse positions in.
        input->SetWindowSize(w, h);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_KEYDOWN:
                // Repeats are ignored, or holding F11 down would keep flipping the mode.
                if (event.key.keysym.scancode == SDL_SCANCODE_F11 && event.key.repeat == 0) {
                    SetFullscreen(!Fullscreen());
                }
                break;
            case SDL_TEXTINPUT:
                _textTyped.Raise(std::string(event.text.text));
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                _minimised = true;
                UpdatePause();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                _minimised = false;
                UpdatePause();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        _focusLost = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        _focusLost = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:  // a browser tab sent to the background too
                        _minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        _minimised = false;
                        break;
                    default:
                        break;
                }
                UpdatePause();
                // Runs after UpdatePause so it sees the new state, and before the event itself is
                // passed on below.
                if (input && Application::IsPaused()) {
                    // The releases of whatever was held will go to some other window.
                    input->ReleaseAll();
                }
                break;
            default:
                break;
        }
        // The input source gets each event, including those already acted on above, such as F11.
        if (input) {
            input->HandleEvent(event);
        }
    }
}

void Window::WaitForEvents(int milliseconds) {
    // With a null event SDL leaves the arrived event in the queue, so the next PumpEvents still
    // handles it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void Window::Present() {
    const glm::ivec2 size = DrawableSize();
    // The capture comes before the swap, since the back buffer's contents are undefined
    // afterwards. It takes the size in pixels, which can exceed the window's size.
    ScreenCapture::ProcessPending(size.x, size.y);
    SDL_GL_SwapWindow(Sdl(_window));
}

}  // namespace ink
