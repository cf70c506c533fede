#pragma once

#include <bitset>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace ink {

// Physical keys the game and its scripts can name. Names are the enumerator names
// ("Escape", "LeftShift", "Z", "G", "Space", "Return", "Left", ...).
// clang-format off
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Escape, Return, Space, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on
const char* KeyName(Key key);
Key KeyFromName(std::string_view name);  // Key::Unknown when no key has this name

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};       // pixels, origin bottom-left (as the pointer)
    glm::vec2 deltaPosition{0.0f};  // pixels moved since the last frame
};

// One frame's worth of input as a source reports it. Sources describe changes (down, up, axis
// values, touch moves); InputSystem turns them into the per-frame state below.
class InputEvents {
public:
    virtual ~InputEvents() = default;
    virtual void KeyDown(Key key) = 0;
    virtual void KeyUp(Key key) = 0;
    virtual void ButtonDown(const std::string& button) = 0;
    virtual void ButtonUp(const std::string& button) = 0;
    // A source-held axis value in -1..1 (a stick, a script); it stays until changed.
    virtual void SetAxis(const std::string& axis, float value) = 0;
    // Touch positions are normalised 0..1 of the screen (x right, y up).
    virtual void TouchBegin(int finger, glm::vec2 normalized) = 0;
    virtual void TouchMove(int finger, glm::vec2 normalized) = 0;
    virtual void TouchEnd(int finger) = 0;
    virtual void PointerMove(glm::vec2 normalized) = 0;
};

// Where input comes from: live devices, a script, the autopilot. Polled once per frame, at the
// start of the frame, with the scaled time the frame starts at.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(double time, InputEvents& events) = 0;
};

// The per-frame input state. "Went down this frame" holds for the whole frame, fixed steps
// included. The static `Input` facade reads the current InputSystem: the most recently
// constructed one that is still alive.
//
// Each source's holdings are kept apart: a key or button is held while any source holds it
// (the keyboard and the autopilot may both hold "Fire1"), it goes down when the first source
// presses it and up when the last one lets go. A source repeating a down it already holds, or
// an up for something it does not hold, changes nothing. A down and an up in the same frame
// read as down and up of that frame, so a tap shorter than a frame is never lost.
class InputSystem : public WorldSystem, private InputEvents {
public:
    static constexpr int DEFAULT_SCREEN_WIDTH = 1280;
    static constexpr int DEFAULT_SCREEN_HEIGHT = 720;

    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Sources are not owned; a source must be removed before it is destroyed. Removing one
    // releases everything it held at the start of the next frame, like any other input change:
    // its keys and buttons go up then, its fingers are canceled.
    void AddSource(InputSource* source);
    void RemoveSource(InputSource* source);
    void SetScreenSize(int width, int height) { _screen = {width, height}; }

    void BeginFrame(World& world) override;

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool GetButton(std::string_view button) const;
    bool GetButtonDown(std::string_view button) const;
    bool GetButtonUp(std::string_view button) const;
    // Sum of every contribution to a named axis (sources, virtual joysticks), clamped to -1..1.
    float GetAxis(std::string_view axis) const;
    // Components such as the on-screen joystick add to an axis for the current frame; the
    // contribution is gone when the next frame starts.
    void AddAxisThisFrame(const std::string& axis, float value);

    // In the order the fingers went down. A touch that began and ended within one frame reads
    // Began in that frame and Ended in the next.
    const std::vector<Touch>& Touches() const { return _touches; }
    int TouchCount() const { return int(_touches.size()); }
    glm::vec2 PointerPosition() const { return _pointer; }  // pixels, bottom-left origin
    glm::ivec2 ScreenSize() const { return _screen; }

    static InputSystem* Current();

private:
    // InputEvents
    void KeyDown(Key key) override;
    void KeyUp(Key key) override;
    void ButtonDown(const std::string& button) override;
    void ButtonUp(const std::string& button) override;
    void SetAxis(const std::string& axis, float value) override;
    void TouchBegin(int finger, glm::vec2 normalized) override;
    void TouchMove(int finger, glm::vec2 normalized) override;
    void TouchEnd(int finger) override;
    void PointerMove(glm::vec2 normalized) override;

    struct ButtonState {
        int holders = 0;  // sources holding it
        bool down = false;
        bool up = false;
    };
    struct SourceState {
        InputSource* source = nullptr;
        std::bitset<size_t(Key::Count)> keys;
        std::set<std::string, std::less<>> buttons;
        std::map<std::string, float, std::less<>> axes;
        std::set<int> fingers;
    };

    SourceState& Polling();
    void ReleaseRemoved();
    static void Press(ButtonState& state);
    static void Release(ButtonState& state);
    // Index of the finger's live touch (not ended, not ending), or -1.
    int FindLiveTouch(int finger) const;
    void EndTouch(size_t index, TouchPhase phase);
    glm::vec2 ToPixels(glm::vec2 normalized) const;

    std::vector<SourceState> _sources;
    std::vector<SourceState> _removed;  // released at the next BeginFrame
    size_t _polling = SIZE_MAX;         // index into _sources while that source is polled
    ButtonState _keys[size_t(Key::Count)];
    std::map<std::string, ButtonState, std::less<>> _buttons;
    std::map<std::string, float, std::less<>> _frameAxes;
    std::vector<Touch> _touches;
    // Parallel to _touches: the phase each touch takes when the next frame starts. Ended or
    // Canceled here marks a touch that finished in the frame it began.
    std::vector<TouchPhase> _nextPhase;
    glm::vec2 _pointer{0.0f};
    glm::ivec2 _screen{DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT};
};

// Static facade for game code. Without a live InputSystem nothing is held, there are no
// touches and the screen reads as the default size.
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetButton(std::string_view button);
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);
    static float GetAxis(std::string_view axis);
    static int TouchCount();
    static Touch GetTouch(int index);
    static glm::vec2 MousePosition();
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace ink
