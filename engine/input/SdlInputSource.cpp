/*
 * Turns SDL events into queued input: HandleEvent sorts each event into keys, pointer, touches or
 * pad controls, and Poll hands the queue over. Keys, pad buttons and sticks pass through
 * _controls, which gets _queue with each call, while pointer and touch events go straight into
 * _queue. _pads and _fingers remember which devices and fingers are live, so that an unplugged pad
 * or a lost focus can let go of what was held. Mouse positions are scaled by _window, which
 * follows the window's size events.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace ink {
namespace {

// SDL reports an axis as a signed 16-bit number, -32768 to 32767, so the negative end divides to
// just past -1 and needs a clamp.
constexpr float AXIS_MAX = 32767.0f;

// The ranges are mapped by offset, so Key must keep A..Z, Num1..Num9 and F1..F12 consecutive and
// in this order. Scancodes name physical key positions, so the result does not depend on the
// keyboard layout.
Key KeyFromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return Key(int(Key::A) + (code - SDL_SCANCODE_A));
    }
    // SDL orders the digit row 1..9 then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        // The 3 key is two past SDL_SCANCODE_1, so it becomes Num1 + 2, which is Num3.
        return Key(int(Key::Num1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        // Both Enter keys become the one Return key, so bindings cannot tell them apart.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        default:
            return Key::Unknown;
    }
}

// On false `out` is left unwritten, so read it only after a true result. Triggers are missing here
// because SDL reports them as axes.
bool PadButtonFromSdl(int button, GamepadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            out = GamepadButton::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = GamepadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = GamepadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = GamepadButton::DPadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = GamepadButton::DPadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = GamepadButton::DPadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = GamepadButton::DPadRight;
            return true;
        default:
            return false;
    }
}

// Both Y axes keep SDL's sign, positive downwards; nothing in this file flips them, unlike mouse
// and touch positions.
GamepadStick StickFromSdl(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadStick::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadStick::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadStick::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadStick::RightY;
        default:
            return GamepadStick::None;
    }
}

}  // namespace

SdlInputSource::SdlInputSource(InputBindings bindings) : _controls(std::move(bindings)) {}

SdlInputSource::~SdlInputSource() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    for (Pad& pad : _pads) {
        // Pads known only from their button or axis events have no handle to close.
        if (pad.controller) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
        }
    }
}

void SdlInputSource::SetWindowSize(int width, int height) {
    // At least 1 each way, because MouseToNormalized divides by both.
    _window = {std::max(width, 1), std::max(height, 1)};
}

void SdlInputSource::Poll(double time, InputEvents& events) {
    // Comes before the delivery, so whatever it puts in the queue still goes out in this Poll.
    _controls.ApplyRebind(_queue);
    _queue.DeliverTo(events);
}

glm::vec2 SdlInputSource::MouseToNormalized(int x, int y) const {
    // Window coordinates run down from the top; ours run up from the bottom.
    const float nx = float(x) / float(_window.x);
    // In an 800x600 window the mouse at (200, 150) becomes (0.25, 0.75). The clamp below keeps a
    // drag that leaves the window on its edge.
    const float ny = 1.0f - float(y) / float(_window.y);
    return glm::clamp(glm::vec2(nx, ny), glm::vec2(0.0f), glm::vec2(1.0f));
}

// Finds the pad or adds one without a controller handle. The reference points into _pads, so it
// holds only until a pad is next added or erased.
SdlInputSource::Pad& SdlInputSource::PadFor(int32_t instanceId) {
    for (Pad& pad : _pads) {
        if (pad.instanceId == instanceId) {
            return pad;
        }
    }
    // Events from a pad we did not see arrive (opened before this source existed) still count.
    Pad pad;
    pad.instanceId = instanceId;
    _pads.push_back(pad);
    return _pads.back();
}

void SdlInputSource::SetKey(Key key, bool down) {
    _controls.SetKey(key, down, _queue);
}

// Tries ids upwards from 0, so it stops at the latest at the number of fingers held: with 0 and 2
// in use it returns 1. Ids never go below 0 and so never meet MOUSE_FINGER.
int SdlInputSource::AllocateFinger() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& [device, finger] : _fingers) {
            used = used || finger == id;
        }
        if (!used) {
            return id;
        }
    }
}

void SdlInputSource::EndMouseTouch(glm::vec2 position) {
    if (!_mouseDown) {
        // The touch may already have ended through ReleaseAll while the button was still held; a
        // second end must not be queued.
        return;
    }
    _mouseDown = false;
    // TouchEnd carries no position, so the place of release has to go out first as a move.
    _queue.TouchMove(MOUSE_FINGER, position);
    _queue.TouchEnd(MOUSE_FINGER);
}

void SdlInputSource::ReleaseAll() {
    _controls.ReleaseAll(_queue);
    if (_mouseDown) {
        _mouseDown = false;
        _queue.TouchEnd(MOUSE_FINGER);
    }
    for (const auto& [device, finger] : _fingers) {
        _queue.TouchEnd(finger);
    }
    // A finger still on the screen is now unknown: its later moves and its lift are ignored until
    // it touches down again.
    _fingers.clear();
}

int SdlInputSource::Rumble(float strength, uint32_t milliseconds) {
    // Clamped first, since a value outside 0..65535 does not fit the 16 bits; 0.5 gives 32767.
    // Both motors get the same level.
    const Uint16 level = Uint16(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    int shaken = 0;
    for (const Pad& pad : _pads) {
        if (pad.controller &&
            SDL_GameControllerRumble(static_cast<SDL_GameController*>(pad.controller), level, level,
                                     milliseconds) == 0) {
            ++shaken;
        }
    }
    return shaken;
}

void SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is not a new press.
            if (event.key.repeat == 0) {
                SetKey(KeyFromScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            }
            break;

        case SDL_MOUSEMOTION: {
            // SDL also reports touches as a mouse; those arrive as finger events already.
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            const glm::vec2 p = MouseToNormalized(event.motion.x, event.motion.y);
            _queue.PointerMove(p);
            if (_mouseDown) {
                _queue.TouchMove(MOUSE_FINGER, p);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Only the left button acts as a touch; the others do not even move the pointer.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            const glm::vec2 p = MouseToNormalized(event.button.x, event.button.y);
            _queue.PointerMove(p);
            if (event.type == SDL_MOUSEBUTTONUP) {
                EndMouseTouch(p);
            } else if (!_mouseDown) {
                // A press while the touch is already held starts no second one, so begins and ends
                // stay paired.
                _mouseDown = true;
                _queue.TouchBegin(MOUSE_FINGER, p);
            }
            break;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto key =
                std::make_pair(int64_t(event.tfinger.touchId), int64_t(event.tfinger.fingerId));
            // SDL already gives finger positions as fractions of the window, so only y is turned
            // over (0.2 from the top becomes 0.8) and _window is not needed.
            const glm::vec2 p =
                glm::clamp(glm::vec2(event.tfinger.x, 1.0f - event.tfinger.y), 0.0f, 1.0f);
            auto it = _fingers.find(key);
            if (event.type == SDL_FINGERDOWN) {
                // The same finger going down twice means its lift was never seen. Ending the old
                // touch first also frees its id, which the new one may then take.
                if (it != _fingers.end()) {
                    _queue.TouchEnd(it->second);
                    _fingers.erase(it);
                }
                const int id = AllocateFinger();
                _fingers[key] = id;
                _queue.TouchBegin(id, p);
            } else if (it != _fingers.end()) {
                // A lift passes here too, so the final position is queued before the end.
                _queue.TouchMove(it->second, p);
                if (event.type == SDL_FINGERUP) {
                    _queue.TouchEnd(it->second);
                    _fingers.erase(it);
                }
            }
            break;
        }

        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            if (!controller) {
                Log::Warning("A game controller was plugged in but cannot be opened: ",
                             SDL_GetError());
                break;
            }
            // `which` is a device index in the added event but an instance id in the removed,
            // button and axis events. Pads are stored by instance id, so it is looked up from the
            // opened controller.
            const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // The pad may already be listed without a handle, if its button or axis events came
            // first; it is then given this one.
            Pad& pad = PadFor(id);
            if (pad.controller) {
                // Opening an open pad hands it out again with one more reference; keep one.
                SDL_GameControllerClose(controller);
            } else {
                pad.controller = controller;
                Log::Info("Game controller connected: ", SDL_GameControllerName(controller));
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = std::find_if(_pads.begin(), _pads.end(), [&](const Pad& p) {
                return p.instanceId == event.cdevice.which;
            });
            if (it == _pads.end()) {
                break;
            }
            // Lets go of the pad's controls while its id is still at hand; no further events will
            // come from it to do so.
            _controls.RemovePad(it->instanceId, _queue);
            // Copied out because `it` is no longer valid after the erase below.
            const bool opened = it->controller != nullptr;
            if (opened) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
                Log::Info("Game controller disconnected.");
            }
            _pads.erase(it);
            if (opened) {
                // Raised last, when the pad is already closed and out of _pads, so a listener that
                // calls Rumble does not reach it.
                _controllerLost.Raise();
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton button;
            if (PadButtonFromSdl(event.cbutton.button, button)) {
                // Called only to list the pad: the removed event skips pads it cannot find, and
                // this one's held buttons would then stay down.
                PadFor(event.cbutton.which);
                _controls.SetPadButton(event.cbutton.which, button,
                                       event.type == SDL_CONTROLLERBUTTONDOWN, _queue);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadFor(event.caxis.which);
            const float value = std::clamp(float(event.caxis.value) / AXIS_MAX, -1.0f, 1.0f);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                const GamepadButton trigger = event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                  ? GamepadButton::LeftTrigger
                                                  : GamepadButton::RightTrigger;
                // A trigger counts as a button, down from the threshold on: with a threshold of
                // 0.5, a raw 16384 is down and 16383 is up.
                _controls.SetPadButton(event.caxis.which, trigger,
                                       value >= _controls.Bindings().TriggerThreshold(), _queue);
                break;
            }
            _controls.SetPadStick(event.caxis.which, StickFromSdl(event.caxis.axis), value, _queue);
            break;
        }

        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // For this window event data1 and data2 are the new width and height.
                SetWindowSize(event.window.data1, event.window.data2);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();
            }
            break;

        default:
            break;
    }
}

}  // namespace ink
