#pragma once

#include <bitset>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace ink {

// The per-frame input state. "Went down this frame" holds for the whole frame, fixed steps
// included. A frame may run no fixed step at all (at 60 fps one in six does not): a press or
// release in such a frame is held over for fixed-step readers and seen once, by the next fixed
// step, so a FixedUpdate that reads edges misses none. Edges of a frame whose time stands
// still (a paused game) are not held over: they belong to whatever runs during the pause.
// The static `Input` facade reads the current InputSystem: the most recently constructed one
// that is still alive.
//
// Each source's holdings are kept apart: a key or button is held while any source holds it
// (the keyboard and the autopilot may both hold "Fire1"), it goes down when the first source
// presses it and up when the last one lets go. A source repeating a down it already holds, or
// an up for something it does not hold, changes nothing. A down and an up in the same frame
// read as down and up of that frame, so a tap shorter than a frame is never lost.
//
// One press, one action: whoever acts on a press takes it with UseKeyDown / UseButtonDown, and
// from then on this frame it no longer reads as down, for anyone (fixed steps included). The
// widgets go first (they run as the frame's input is sampled), so a button pressed through the
// focus is not pressed a second time by a screen's own confirm. A press is the physical one:
// the key and every button a source reports going down with it (ButtonDownAlso) are taken
// together, so a pad's Start bound to "Submit" and "Pause" that resumes a match through the
// pause panel does not also pause it again.
// Sees every frame's input as the sources reported it (replays are written from it).
class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    // A frame of `frameTime` seconds (real, clamped) on a screen of `screen` pixels begins.
    virtual void BeginFrame(float frameTime, glm::ivec2 screen) = 0;
    // The source at `source` (in the order added) reported `event` at scaled time `time`.
    virtual void Record(size_t source, double time, const InputEvent& event) = 0;
};

class InputSystem : public WorldSystem, private InputEvents {
public:
    static constexpr int DEFAULT_SCREEN_WIDTH = 1280;
    static constexpr int DEFAULT_SCREEN_HEIGHT = 720;
    // Fingers on the screen at once; more are ignored, as a touch screen does.
    static constexpr size_t MAX_TOUCHES = 10;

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
    // Null stops recording. Not owned; it must outlive the recording.
    void SetRecorder(InputRecorder* recorder) { _recorder = recorder; }
    InputRecorder* Recorder() const { return _recorder; }

    void BeginFrame(World& world) override;
    void FixedStep(World& world, float dt) override;

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool GetButton(std::string_view button) const;
    bool GetButtonDown(std::string_view button) const;
    bool GetButtonUp(std::string_view button) const;
    // True when it went down this frame and nobody has taken the press yet; takes it.
    bool UseKeyDown(Key key);
    bool UseButtonDown(std::string_view button);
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
    void ButtonDownAlso(const std::string& button) override;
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
        bool used = false;   // this frame's press was acted on
        uint32_t press = 0;  // the physical press that sent it down this frame; 0 for none
        // Edges of earlier frames that no fixed step has seen yet.
        bool heldOverDown = false;
        bool heldOverUp = false;
    };
    struct SourceState {
        InputSource* source = nullptr;
        std::bitset<size_t(Key::Count)> keys;
        std::set<std::string, std::less<>> buttons;
        std::map<std::string, float, std::less<>> axes;
        std::set<int> fingers;
    };

    InputRecorder* _recorder = nullptr;
    InputEventQueue _recorded;

    SourceState& Polling();
    void ReleaseRemoved();
    // Holds it for one more source; `press` names the physical press, kept on a down edge.
    static void Press(ButtonState& state, uint32_t press);
    static void Release(ButtonState& state);
    // Takes this frame's press of `state`, and so of everything that went down with it.
    bool Use(ButtonState& state);
    // Starts a frame for one key or button: the last frame's edges are held over for the fixed
    // steps when none ran, then cleared.
    void NextFrame(ButtonState& state) const;
    // Held-over edges are read by the FixedUpdates of the first fixed step after them.
    bool InFirstFixedStep() const;
    bool Down(const ButtonState& state) const;
    bool Up(const ButtonState& state) const;
    // Index of the finger's live touch (not ended, not ending), or -1.
    int FindLiveTouch(int finger) const;
    void EndTouch(size_t index, TouchPhase phase);
    glm::vec2 ToPixels(glm::vec2 normalized) const;

    std::vector<SourceState> _sources;
    std::vector<SourceState> _removed;  // released at the next BeginFrame
    size_t _polling = SIZE_MAX;         // index into _sources while that source is polled
    uint32_t _presses = 0;              // physical presses this frame (ButtonState::press)
    uint32_t _lastPress = 0;            // the polling source's last down, for ButtonDownAlso
    ButtonState _keys[size_t(Key::Count)];
    std::map<std::string, ButtonState, std::less<>> _buttons;
    std::map<std::string, float, std::less<>> _frameAxes;
    std::vector<Touch> _touches;
    // Parallel to _touches: the phase each touch takes when the next frame starts. Ended or
    // Canceled here marks a touch that finished in the frame it began.
    std::vector<TouchPhase> _nextPhase;
    // Finger id to the index of its live touch: a script can hold any number of fingers down.
    std::unordered_map<int, size_t> _liveTouches;
    glm::vec2 _pointer{0.0f};
    const World* _world = nullptr;  // the world of the last frame
    bool _lastFrameRan = false;     // the last frame's time moved (not paused)
    bool _fixedStepRan = false;     // a fixed step has run in this frame
    glm::ivec2 _screen{DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT};
};

}  // namespace ink
