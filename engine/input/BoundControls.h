#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Key.h"

namespace ink {

// Keys and pad controls as they are held, turned into the named buttons and axes the bindings
// give them. Every source that reports physical keys goes through one of these, so a key a
// script presses does what the same key on the keyboard does: each change is reported to
// `out` as the key itself (keys only), then the named buttons it presses or lets go, then the
// axes whose value it changes. A named button stays down while any key or pad control bound to
// it is held; a repeated down, or an up of something not held, reports nothing. Pads are told
// apart by an id of the caller's (SDL's instance id); a pad seen for the first time is added.
class BoundControls {
public:
    explicit BoundControls(InputBindings bindings);

    const InputBindings& Bindings() const { return _bindings; }

    void SetKey(Key key, bool down, InputEvents& out);
    void SetPadButton(int32_t pad, GamepadButton button, bool down, InputEvents& out);
    // -1..1 as the pad reports it; the binding's dead zone and inversion apply.
    void SetPadStick(int32_t pad, GamepadStick stick, float value, InputEvents& out);
    // Lets go of everything the pad holds and forgets it (unplugged).
    void RemovePad(int32_t pad, InputEvents& out);
    // Lets go of every key and pad control (the window lost the focus).
    void ReleaseAll(InputEvents& out);

private:
    struct Pad {
        int32_t id = 0;
        std::bitset<size_t(GamepadButton::Count)> buttons;
        float sticks[5] = {};  // by GamepadStick
    };

    Pad& PadFor(int32_t id);
    void ReleasePad(Pad& pad, InputEvents& out);
    void HoldButtons(const std::vector<std::string>& names, bool down, InputEvents& out);
    void UpdateAxes(InputEvents& out);
    float AxisValue(const AxisBinding& binding) const;

    InputBindings _bindings;
    std::bitset<size_t(Key::Count)> _keys;
    std::vector<Pad> _pads;
    std::map<std::string, int, std::less<>> _buttonHolds;  // held inputs per named button
    std::vector<float> _axisSent;                          // by binding, last value reported
};

}  // namespace ink
