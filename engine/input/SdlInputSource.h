#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/BoundControls.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"

union SDL_Event;

namespace ink {

// Keyboard, mouse, touch screen and game controllers. The platform layer owns the window and
// the event pump: it hands every SDL event to HandleEvent, and the next Poll delivers what
// accumulated, so device input becomes state only at the start of a frame.
//
// Keys are reported as themselves and also press the named buttons and axes bound to them; pad
// buttons, triggers and sticks press named buttons and axes only (BoundControls, shared with
// input scripts). The left mouse button is a touch (MOUSE_FINGER), never
// a named button, so clicking a widget does not also fire. Screen touches get finger ids from
// 0 up, the lowest free one first.
class SdlInputSource : public InputSource {
public:
    static constexpr int MOUSE_FINGER = -1;

    explicit SdlInputSource(InputBindings bindings);
    // Closes the controllers it opened, unless SDL's controller subsystem is already shut down
    // (which closes them itself).
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // The window's size in the units of mouse coordinates; kept up to date from window events.
    void SetWindowSize(int width, int height);
    void HandleEvent(const SDL_Event& event);
    void Poll(double time, InputEvents& events) override;
    // Lets go of every key, button, stick and touch, as when the window loses focus: the
    // releases would otherwise never arrive.
    void ReleaseAll();
    // Shakes every controller this source opened that can, at `strength` (0..1) for
    // `milliseconds`; a pad without rumble, or a platform without it (the web), stays still.
    // Returns how many pads took it.
    int Rumble(float strength, uint32_t milliseconds);

    const InputBindings& Bindings() const { return _controls.Bindings(); }
    // Raised when a game controller this source opened is unplugged.
    Event<>& ControllerLost() { return _controllerLost; }

private:
    // A pad SDL told us of; its buttons and sticks are held in _controls under its id.
    struct Pad {
        int32_t instanceId = 0;
        void* controller = nullptr;  // SDL_GameController*, when this source opened it
    };

    Pad& PadFor(int32_t instanceId);
    void SetKey(Key key, bool down);
    glm::vec2 MouseToNormalized(int x, int y) const;
    void EndMouseTouch(glm::vec2 position);
    int AllocateFinger();

    BoundControls _controls;
    InputEventQueue _queue;
    std::vector<Pad> _pads;
    glm::ivec2 _window{InputSystem::DEFAULT_SCREEN_WIDTH, InputSystem::DEFAULT_SCREEN_HEIGHT};
    bool _mouseDown = false;
    std::map<std::pair<int64_t, int64_t>, int> _fingers;  // (device, finger) -> finger id
    Event<> _controllerLost;
};

}  // namespace ink
