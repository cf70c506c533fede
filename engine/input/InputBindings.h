#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace ink {

// Gamepad controls by position on a standard pad. The triggers count as buttons, pressed past
// the bindings' trigger threshold.
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    LeftTrigger,
    RightTrigger,
    Count
};
const char* GamepadButtonName(GamepadButton button);
bool GamepadButtonFromName(std::string_view name, GamepadButton& out);

// Stick axes, -1..1 with +X right and +Y down, as pads report them.
enum class GamepadStick { None, LeftX, LeftY, RightX, RightY };
const char* GamepadStickName(GamepadStick stick);
bool GamepadStickFromName(std::string_view name, GamepadStick& out);

struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepad;
};

struct AxisBinding {
    std::string name;
    std::vector<Key> negativeKeys;
    std::vector<Key> positiveKeys;
    std::vector<GamepadButton> negativeGamepad;
    std::vector<GamepadButton> positiveGamepad;
    GamepadStick stick = GamepadStick::None;
    bool invert = false;  // applies to the stick only
    float deadZone = 0.2f;
};

// The keys and pad buttons bound to one action: a named button, or one way of an axis, named
// "<Axis>-" or "<Axis>+" ("Horizontal-" is left).
struct ActionBinding {
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepad;
    bool operator==(const ActionBinding&) const = default;
};

// The button and axis names the bindings define: all that an input script or a replay may name.
struct InputNames {
    std::set<std::string, std::less<>> buttons;
    std::set<std::string, std::less<>> axes;
};

/*
How devices map to named buttons and axes (`content/input.json`). Every field but the names is
optional; unknown fields are errors, so a typo never silently drops a binding.

{
  "triggerThreshold": 0.5,                       // trigger travel that presses it, 0..1
  "buttons": {
    "<Button>": { "keys": ["<Key>", ...], "gamepad": ["<GamepadButton>", ...] }
  },
  "axes": {
    "<Axis>": {
      "negativeKeys": ["<Key>", ...],    "positiveKeys": ["<Key>", ...],
      "negativeGamepad": ["<GamepadButton>", ...], "positiveGamepad": [...],
      "stick": "LeftX" | "LeftY" | "RightX" | "RightY",
      "invert": false,                   // flips the stick (pads report +Y down)
      "deadZone": 0.2                    // stick travel that reads as 0, 0..1
    }
  }
}

Key names are those of ink::Key; gamepad buttons are A, B, X, Y, Back, Guide, Start, LeftStick,
RightStick, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight, LeftTrigger,
RightTrigger.
*/
class InputBindings {
public:
    static constexpr const char* CONTENT_FILE = "input.json";
    static constexpr float DEFAULT_TRIGGER_THRESHOLD = 0.5f;

    // Replaces the bindings. On bad data returns false with `error` naming `sourceName` and the
    // field ("input.json: buttons.Fire1.keys[0]: unknown key name 'Ctrl'") and keeps nothing.
    bool Parse(const nlohmann::json& json, std::string_view sourceName, std::string& error);
    bool LoadFile(const std::filesystem::path& path, std::string& error);
    // `input.json` under the content root (engine/core/Resources.h).
    bool LoadContent(std::string& error);

    const std::vector<ButtonBinding>& Buttons() const { return _buttons; }
    const std::vector<AxisBinding>& Axes() const { return _axes; }
    // The button or axis of that name; null when the bindings have none.
    const ButtonBinding* Button(std::string_view name) const;
    const AxisBinding* Axis(std::string_view name) const;
    // Sets which stick drives `axis` and whether it is flipped; false, changing nothing, when
    // there is no such axis.
    bool SetStick(std::string_view axis, GamepadStick stick, bool invert);
    float TriggerThreshold() const { return _triggerThreshold; }
    InputNames Names() const;
    // The player's own dead zone for every axis a stick drives.
    void SetStickDeadZone(float deadZone);

    // Every action a player may rebind: the buttons, then each axis's negative and positive way.
    std::vector<std::string> ActionNames() const;
    // Null when there is no such action.
    std::optional<ActionBinding> Action(std::string_view action) const;
    // Replaces what `action` is bound to; false, changing nothing, when there is no such action.
    bool SetAction(std::string_view action, const ActionBinding& binding);

    // Buttons that this key or pad button presses.
    const std::vector<std::string>& ButtonsFor(Key key) const;
    const std::vector<std::string>& ButtonsFor(GamepadButton button) const;

private:
    void Clear();
    void Index();

    std::vector<ButtonBinding> _buttons;
    std::vector<AxisBinding> _axes;
    float _triggerThreshold = DEFAULT_TRIGGER_THRESHOLD;
    std::vector<std::vector<std::string>> _byKey;      // by Key
    std::vector<std::vector<std::string>> _byGamepad;  // by GamepadButton
};

}  // namespace ink
