#include "game/menus/ControlsHelp.h"

#include <cctype>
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

const ink::ButtonBinding* Find(const ink::InputBindings& bindings, std::string_view name) {
    for (const ink::ButtonBinding& b : bindings.Buttons()) {
        if (b.name == name) {
            return &b;
        }
    }
    return nullptr;
}

std::vector<std::string> Keys(const ink::InputBindings& bindings, std::string_view button,
                              std::vector<ink::Key> fixed = {}) {
    if (const ink::ButtonBinding* b = Find(bindings, button)) {
        fixed.insert(fixed.end(), b->keys.begin(), b->keys.end());
    }
    std::vector<std::string> names;
    for (ink::Key k : fixed) {
        names.push_back(Spaced(ink::KeyName(k)));
    }
    return names;
}

std::vector<std::string> Pad(const ink::InputBindings& bindings, std::string_view button) {
    std::vector<std::string> names;
    if (const ink::ButtonBinding* b = Find(bindings, button)) {
        for (ink::GamepadButton g : b->gamepad) {
            names.push_back(Spaced(ink::GamepadButtonName(g)));
        }
    }
    return names;
}

}  // namespace

std::string ControlsHelp::Describe(const ink::InputBindings& bindings, const char* separator) {
    std::vector<std::string> move;
    std::vector<std::string> padMove;
    for (const ink::AxisBinding& axis : bindings.Axes()) {
        if (axis.name != "Horizontal" && axis.name != "Vertical") {
            continue;
        }
        for (const auto* keys : {&axis.positiveKeys, &axis.negativeKeys}) {
            for (ink::Key k : *keys) {
                move.push_back(Spaced(ink::KeyName(k)));
            }
        }
        if (axis.stick != ink::GamepadStick::None && padMove.empty()) {
            padMove.push_back("the left stick");
        }
    }
    // Letters read as one word (WASD), the rest by name.
    std::string letters, others;
    std::vector<std::string> named;
    for (const std::string& k : move) {
        if (k.size() == 1) {
            letters += k;
        } else {
            named.push_back(k);
        }
    }
    if (!letters.empty()) {
        named.insert(named.begin(), letters);
    }

    std::string keyboard = "Keys: move " + Either(named);
    auto add = [&](std::string& line, const char* what, const std::vector<std::string>& with) {
        if (!with.empty()) {
            line += " · " + std::string(what) + " " + Either(with);
        }
    };
    add(keyboard, "fire", Keys(bindings, "Fire1", StickmanController::FireKeys()));
    add(keyboard, "jump", Keys(bindings, "Jump"));
    add(keyboard, "turn around", Keys(bindings, "Fire2"));
    add(keyboard, "grenade", Keys(bindings, "Fire3", {StickmanController::GRENADE_KEY}));
    add(keyboard, "back", Keys(bindings, "Cancel"));

    std::string pad = "Gamepad: move " + Either(padMove);
    add(pad, "fire", Pad(bindings, "Fire1"));
    add(pad, "jump", Pad(bindings, "Jump"));
    add(pad, "turn around", Pad(bindings, "Fire2"));
    add(pad, "grenade", Pad(bindings, "Fire3"));
    add(pad, "back", Pad(bindings, "Cancel"));

    const std::string touch =
        "Touch: move with the stick · turn by dragging the left half · FIRE, TURN and the "
        "grenade button";
    return keyboard + separator + pad + separator + touch;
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
