/*
 * Keeps a bit for each held key and pad button plus the last stick values, and derives what it
 * reports from that state. The key and pad button setters drop input that changes nothing, then
 * store the change, count holds per button name and recompute the axes last. The list of live
 * instances and the capture state are function-local statics shared by all instances. RebindAll
 * leaves a copy of the bindings with each instance, and names and counts move over when that
 * instance runs ApplyRebind.
 */
#include "engine/input/BoundControls.h"

#include <algorithm>
#include <cmath>

namespace ink {
namespace {

bool AnyHeld(const std::vector<Key>& keys, const std::bitset<size_t(Key::Count)>& held) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return held[size_t(k)]; });
}

bool AnyHeld(const std::vector<GamepadButton>& buttons,
             const std::bitset<size_t(GamepadButton::Count)>& held) {
    return std::any_of(buttons.begin(), buttons.end(),
                       [&](GamepadButton b) { return held[size_t(b)]; });
}

// Rescales past the dead zone so the usable travel still spans 0..1.
float ApplyDeadZone(float value, float deadZone) {
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone) {
        return 0.0f;
    }
    // A stick at -0.6 with a dead zone of 0.2 gives 0.4 / 0.8 = 0.5, which copysign turns into
    // -0.5. The dead zone must stay below 1 to keep the divisor above zero.
    return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}

std::vector<BoundControls*>& LiveControls() {
    static std::vector<BoundControls*> live;
    return live;
}

struct CaptureState {
    bool active = false;
    std::optional<BoundControls::Control> captured;
};

CaptureState& CaptureNow() {
    static CaptureState state;
    return state;
}

}  // namespace

// _axisSent is sized from the member, since the parameter has already been moved from; this needs
// _bindings declared before it. Axes count as last reported at 0, so one at rest sends nothing.
BoundControls::BoundControls(InputBindings bindings)
    : _bindings(std::move(bindings)), _axisSent(_bindings.Axes().size(), 0.0f) {
    LiveControls().push_back(this);
}

BoundControls::~BoundControls() {
    auto& live = LiveControls();
    // The list holds raw pointers, so an instance must leave it before it dies, or RebindAll would
    // write through a dangling pointer.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void BoundControls::RebindAll(const InputBindings& bindings) {
    for (BoundControls* controls : LiveControls()) {
        controls->_rebind = bindings;
    }
}

// Replays the held keys and pad buttons through the current bindings, without changing their bits
// or reporting the keys themselves.
void BoundControls::HoldAll(bool down, InputEvents& out) {
    for (size_t k = 0; k < _keys.size(); ++k) {
        if (_keys[k]) {
            HoldButtons(_bindings.ButtonsFor(Key(k)), down, false, out);
        }
    }
    for (const Pad& pad : _pads) {
        for (size_t b = 0; b < pad.buttons.size(); ++b) {
            if (pad.buttons[b]) {
                HoldButtons(_bindings.ButtonsFor(GamepadButton(b)), down, false, out);
            }
        }
    }
}

void BoundControls::ApplyRebind(InputEvents& out) {
    if (!_rebind) {
        return;
    }
    // The release must run while the old bindings are in place: _buttonHolds was counted under
    // their names, and releasing under the new ones could leave old buttons down.
    HoldAll(false, out);
    _bindings = std::move(*_rebind);
    _rebind.reset();
    _axisSent.resize(_bindings.Axes().size(), 0.0f);
    HoldAll(true, out);
    UpdateAxes(out);
}

void BoundControls::BeginCapture() {
    CaptureNow() = {true, std::nullopt};
}

void BoundControls::EndCapture() {
    CaptureNow() = {};
}

bool BoundControls::Capturing() {
    return CaptureNow().active;
}

std::optional<BoundControls::Control> BoundControls::TakeCaptured() {
    // Copied before EndCapture wipes the shared state. With nothing captured yet, capturing goes
    // on.
    std::optional<Control> captured = CaptureNow().captured;
    if (captured) {
        EndCapture();
    }
    return captured;
}

bool BoundControls::Capture(const Control& control) {
    CaptureState& state = CaptureNow();
    // One press is kept per capture; once it is stored, this takes no further press until a new
    // capture begins.
    if (!state.active || state.captured) {
        return false;
    }
    state.captured = control;
    return true;
}

// The reference points into _pads, so adding or erasing a pad invalidates it.
BoundControls::Pad& BoundControls::PadFor(int32_t id) {
    for (Pad& pad : _pads) {
        if (pad.id == id) {
            return pad;
        }
    }
    Pad pad;
    pad.id = id;
    _pads.push_back(pad);
    return _pads.back();
}

void BoundControls::HoldButtons(const std::vector<std::string>& names, bool down, bool ofKey,
                                InputEvents& out) {
    // One press: every button it sends down after the first (or after its key) goes down with it.
    bool linked = ofKey;
    for (const std::string& name : names) {
        // A name not seen before starts at 0. With two keys bound to one button, pressing both
        // counts 1, 2 and letting go counts 1, 0: down is reported at the first press, up at the
        // last release.
        int& holds = _buttonHolds[name];
        if (down) {
            if (holds++ == 0) {
                if (linked) {
                    out.ButtonDownAlso(name);
                } else {
                    out.ButtonDown(name);
                }
                linked = true;
            }
        } else if (holds > 0 && --holds == 0) {
            out.ButtonUp(name);
        }
    }
}

void BoundControls::SetKey(Key key, bool down, InputEvents& out) {
    if (key == Key::Unknown || key >= Key::Count || _keys[size_t(key)] == down) {
        return;
    }
    if (down && Capture({true, key, GamepadButton::A})) {
        return;  // never held, so its release reports nothing either
    }
    _keys[size_t(key)] = down;
    if (down) {
        out.KeyDown(key);
    } else {
        out.KeyUp(key);
    }
    HoldButtons(_bindings.ButtonsFor(key), down, true, out);
    UpdateAxes(out);
}

void BoundControls::SetPadButton(int32_t pad, GamepadButton button, bool down, InputEvents& out) {
    Pad& p = PadFor(pad);
    if (p.buttons[size_t(button)] == down) {
        return;
    }
    if (down && Capture({false, Key::Unknown, button})) {
        return;
    }
    p.buttons[size_t(button)] = down;
    HoldButtons(_bindings.ButtonsFor(button), down, false, out);
    UpdateAxes(out);
}

void BoundControls::SetPadStick(int32_t pad, GamepadStick stick, float value, InputEvents& out) {
    if (stick == GamepadStick::None) {
        return;
    }
    PadFor(pad).sticks[size_t(stick)] = value;
    UpdateAxes(out);
}

void BoundControls::ReleasePad(Pad& pad, InputEvents& out) {
    for (size_t b = 0; b < pad.buttons.size(); ++b) {
        if (pad.buttons[b]) {
            pad.buttons[b] = false;
            HoldButtons(_bindings.ButtonsFor(GamepadButton(b)), false, false, out);
        }
    }
    std::fill(std::begin(pad.sticks), std::end(pad.sticks), 0.0f);
}

void BoundControls::RemovePad(int32_t pad, InputEvents& out) {
    auto it = std::find_if(_pads.begin(), _pads.end(), [pad](const Pad& p) { return p.id == pad; });
    if (it == _pads.end()) {
        return;
    }
    ReleasePad(*it, out);
    _pads.erase(it);
    // Values from the pad that is gone must not linger.
    UpdateAxes(out);
}

void BoundControls::ReleaseAll(InputEvents& out) {
    // SetKey returns early for keys not held. Pads stay in the list, with their buttons and sticks
    // cleared.
    for (size_t k = 0; k < _keys.size(); ++k) {
        SetKey(Key(k), false, out);
    }
    for (Pad& pad : _pads) {
        ReleasePad(pad, out);
    }
    UpdateAxes(out);
}

float BoundControls::AxisValue(const AxisBinding& binding) const {
    float value = 0.0f;
    value += AnyHeld(binding.positiveKeys, _keys) ? 1.0f : 0.0f;
    value -= AnyHeld(binding.negativeKeys, _keys) ? 1.0f : 0.0f;
    for (const Pad& pad : _pads) {
        value += AnyHeld(binding.positiveGamepad, pad.buttons) ? 1.0f : 0.0f;
        value -= AnyHeld(binding.negativeGamepad, pad.buttons) ? 1.0f : 0.0f;
        if (binding.stick != GamepadStick::None) {
            const float stick = ApplyDeadZone(pad.sticks[size_t(binding.stick)], binding.deadZone);
            value += binding.invert ? -stick : stick;
        }
    }
    // Inputs add up before the clamp: a positive key plus a stick at 0.5 makes 1.5, sent as 1,
    // while opposite keys cancel to 0.
    return std::clamp(value, -1.0f, 1.0f);
}

void BoundControls::UpdateAxes(InputEvents& out) {
    const auto& axes = _bindings.Axes();
    for (size_t i = 0; i < axes.size(); ++i) {
        const float value = AxisValue(axes[i]);
        if (value != _axisSent[i]) {
            _axisSent[i] = value;
            out.SetAxis(axes[i].name, value);
        }
    }
}

}  // namespace ink
