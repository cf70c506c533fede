#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace ink {

class SdlInputSource;

// The game's one window with its OpenGL 3.3 core context (SDL2): resizable, high-DPI aware,
// vsync when the display offers it, F11 between windowed and full screen. It owns the event
// pump: input goes to the SDL input source, focus loss and minimising pause the Application,
// closing the window asks it to quit.
class Window {
public:
    struct Config {
        std::string title = "Inkfire";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
    };

    // Whether a real display can be opened. SDL falls back to an offscreen driver when there
    // is none; that counts only when asked for by name (SDL_VIDEODRIVER), as benchmarks do.
    // On false `reason` says why in a few words.
    static bool DisplayAvailable(std::string& reason);
    // Null, with `error`, when no window or no OpenGL 3.3 core context can be had.
    static std::unique_ptr<Window> Open(const Config& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The picture's size in pixels (larger than the window's size on a high-DPI screen).
    glm::ivec2 DrawableSize() const;
    // The window's size in screen units, what Config's width and height ask for.
    glm::ivec2 Size() const;
    bool Fullscreen() const;
    void SetFullscreen(bool fullscreen);
    // The size of the window when it is not full screen, in screen points.
    void SetSize(glm::ivec2 size);
    bool HasVsync() const { return _vsync; }

    // Handles every pending event. `input` may be null (nothing reads devices).
    void PumpEvents(SdlInputSource* input);
    // Sleeps until an event arrives or `milliseconds` pass (a paused app idles here).
    void WaitForEvents(int milliseconds);
    // Writes the screenshots asked for this frame, then shows the frame.
    void Present();

    // Text the player typed (UTF-8), for text fields.
    Event<const std::string&>& TextTyped() { return _textTyped; }

private:
    Window() = default;
    void UpdatePause();

    void* _window = nullptr;   // SDL_Window*
    void* _context = nullptr;  // SDL_GLContext
    bool _vsync = false;
    bool _focusLost = false;
    bool _minimised = false;
    Event<const std::string&> _textTyped;
};

}  // namespace ink
