#include "game/menus/ControlsHelp.h"

#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Text.h"
#include "game/player/StickmanController.h"

namespace {

// "LeftShift" reads "Left Shift", "DPadUp" reads "D-Pad Up".
std::string Spaced(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const bool upper = std::isupper(static_cast<unsigned char>(name[i]));
        if (i > 0 && upper && !std::isupper(static_cast<unsigned char>(name[i - 1]))) {
            out += ' ';
        }
        out += name[i];
    }
    if (out.starts_with("DPad")) {
        out.replace(0, 4, "D-Pad");
    }
    return out;
}

// "A", "A or B", "A, B or C".
std::string Either(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        out += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        out += names[i];
    }
    return out;
}

std::vector<std::string> KeyNames(const ink::InputBindings& bindings, std::string_view button,
                                  std::vector<ink::Key> fixed = {}) {
    if (const ink::ButtonBinding* b = bindings.Button(button)) {
        fixed.insert(fixed.end(), b->keys.begin(), b->keys.end());
    }
    std::vector<std::string> names;
    for (ink::Key k : fixed) {
        names.push_back(Spaced(ink::KeyName(k)));
    }
    return names;
}

std::vector<std::string> PadNames(const ink::InputBindings& bindings, std::string_view button) {
    std::vector<std::string> names;
    if (const ink::ButtonBinding* b = bindings.Button(button)) {
        for (ink::GamepadButton g : b->gamepad) {
            names.push_back(Spaced(ink::GamepadButtonName(g)));
        }
    }
    return names;
}

}  // namespace

std::string ControlsHelp::Describe(const ink::InputBindings& bindings, const char* separator) {
    // Clockwise from forward, so four letter keys read the way players say them (WASD).
    const ink::AxisBinding* horizontal = nullptr;
    const ink::AxisBinding* vertical = nullptr;
    for (const ink::AxisBinding& axis : bindings.Axes()) {
        horizontal = axis.name == "Horizontal" ? &axis : horizontal;
        vertical = axis.name == "Vertical" ? &axis : vertical;
    }
    std::vector<ink::Key> moveKeys;
    for (const auto& [axis, positive] : {std::pair{vertical, true}, std::pair{horizontal, false},
                                         std::pair{vertical, false}, std::pair{horizontal, true}}) {
        if (axis) {
            const std::vector<ink::Key>& keys = positive ? axis->positiveKeys : axis->negativeKeys;
            moveKeys.insert(moveKeys.end(), keys.begin(), keys.end());
        }
    }
    std::string letters;
    std::vector<std::string> named;
    std::vector<std::string> arrows;
    for (ink::Key k : moveKeys) {
        const std::string name = Spaced(ink::KeyName(k));
        if (name.size() == 1) {
            letters += name;
        } else if (k == ink::Key::Up || k == ink::Key::Down || k == ink::Key::Left ||
                   k == ink::Key::Right) {
            arrows.push_back(name);
        } else {
            named.push_back(name);
        }
    }
    if (arrows.size() == 4) {
        named.insert(named.begin(), "the arrow keys");
    } else {
        named.insert(named.begin(), arrows.begin(), arrows.end());
    }
    if (!letters.empty()) {
        named.insert(named.begin(), letters);
    }

    auto add = [](std::string& line, const char* what, const std::vector<std::string>& with) {
        if (!with.empty()) {
            line += std::string(line.empty() ? "" : " · ") + what + ": " + Either(with);
        }
    };
    std::string keyboard;
    add(keyboard, "Keys — move", named);
    add(keyboard, "fire", KeyNames(bindings, "Fire1", StickmanController::FireKeys()));
    add(keyboard, "jump", KeyNames(bindings, "Jump"));
    add(keyboard, "turn around", KeyNames(bindings, "Fire2"));
    add(keyboard, "grenade", KeyNames(bindings, "Fire3", {StickmanController::GRENADE_KEY}));
    add(keyboard, "back", KeyNames(bindings, "Cancel"));

    std::string pad;
    const bool stick = (horizontal && horizontal->stick != ink::GamepadStick::None) ||
                       (vertical && vertical->stick != ink::GamepadStick::None);
    add(pad, "Gamepad — move",
        stick ? std::vector<std::string>{"left stick"} : std::vector<std::string>{});
    add(pad, "fire", PadNames(bindings, "Fire1"));
    add(pad, "jump", PadNames(bindings, "Jump"));
    add(pad, "turn around", PadNames(bindings, "Fire2"));
    add(pad, "grenade", PadNames(bindings, "Fire3"));
    add(pad, "pause", PadNames(bindings, "Submit"));
    add(pad, "back", PadNames(bindings, "Cancel"));

    // The screens between matches read a pad's buttons their own way (B goes back there, where
    // it throws a grenade in a match), so they have a line of their own rather than one button
    // named for two jobs in the match's line.
    auto joined = [&](std::initializer_list<std::vector<std::string>> lists) {
        std::vector<std::string> all;
        for (const auto& list : lists) {
            all.insert(all.end(), list.begin(), list.end());
        }
        return all;
    };
    std::string menus;
    if (!pad.empty()) {
        add(menus, "Menus — move", {"the arrow keys", "Tab", "D-pad"});
        add(menus, "press",
            joined({KeyNames(bindings, "Submit"), PadNames(bindings, "Accept"),
                    PadNames(bindings, "Submit")}));
        add(menus, "back",
            joined({KeyNames(bindings, "Cancel"), PadNames(bindings, "Decline"),
                    PadNames(bindings, "Cancel")}));
    }

    const std::string touch =
        "Touch — move: the stick · turn: drag the left half · FIRE, TURN and the grenade button";
    std::string help = keyboard + separator + pad;
    if (!menus.empty()) {
        help += separator + menus;
    }
    return help + separator + touch;
}

void ControlsHelp::Start() {
    ink::Text* text = _text.Get();
    if (!text) {
        return;
    }
    ink::InputBindings bindings;
    std::string error;
    if (!bindings.LoadContent(error)) {
        ink::Log::Warning("The controls help keeps its text: ", error);
        return;
    }
    text->SetText(Describe(bindings, _lineBreaks ? "\n" : "   ·   "));
}

void ControlsHelp::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ControlsHelp>("ControlsHelp")
        .Field("_text", &ControlsHelp::_text)
        .Field("_lineBreaks", &ControlsHelp::_lineBreaks);
}
