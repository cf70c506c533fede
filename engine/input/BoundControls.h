#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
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
//
// The player's own bindings reach every live instance through RebindAll; each takes them at
// its source's next poll (ApplyRebind), so a change made in a menu holds from the next frame.
// While a rebinding screen captures, the next key or pad button pressed on any instance is
// kept for it instead of being reported, and its release is not reported either.
class BoundControls {
public:
    // A key or a pad button, as a rebinding screen captures it.
    struct Control {
        bool isKey = true;
        Key key = Key::Unknown;
        GamepadButton pad = GamepadButton::A;
        bool operator==(const Control&) const = default;
    };

    explicit BoundControls(InputBindings bindings);
    ~BoundControls();
    BoundControls(const BoundControls&) = delete;
    BoundControls& operator=(const BoundControls&) = delete;

    const InputBindings& Bindings() const { return _bindings; }

    // Every live instance takes `bindings` at its next ApplyRebind.
    static void RebindAll(const InputBindings& bindings);
    // Swaps in bindings given to RebindAll, if any: the named buttons held under the old ones
    // go up, those that the keys and pad buttons still held press under the new ones go down.
    void ApplyRebind(InputEvents& out);

    // From now on the next key or pad button pressed is captured instead of reported.
    static void BeginCapture();
    static void EndCapture();
    static bool Capturing();
    // The control captured since BeginCapture, once; capturing then ends.
    static std::optional<Control> TakeCaptured();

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
    // `ofKey`: the names are a key's, which was reported down just before them.
    void HoldButtons(const std::vector<std::string>& names, bool down, bool ofKey,
                     InputEvents& out);
    void UpdateAxes(InputEvents& out);
    float AxisValue(const AxisBinding& binding) const;

    void HoldAll(bool down, InputEvents& out);
    // True when the press is taken by a capture (and so not reported).
    bool Capture(const Control& control);

    InputBindings _bindings;
    std::optional<InputBindings> _rebind;
    std::bitset<size_t(Key::Count)> _keys;
    std::vector<Pad> _pads;
    std::map<std::string, int, std::less<>> _buttonHolds;  // held inputs per named button
    std::vector<float> _axisSent;                          // by binding, last value reported
};

}  // namespace ink
