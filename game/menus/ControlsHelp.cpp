/*
 * Builds the controls help from the current bindings and keeps a text in step with them. Describe
 * gathers key and button names per device, turns each list into a phrase and joins the device
 * parts with the given separator; an action with nothing bound is left out of its line. The touch
 * part is fixed text, since it reads no bindings. The component adds the upkeep: while enabled it
 * listens to PlayerBindings::Changed, and each event rebuilds the whole text through Refresh.
 */
#include "game/menus/ControlsHelp.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Text.h"
#include "game/model/PlayerBindings.h"

namespace {

// "A", "A or B", "A, B or C".
std::string Either(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        // The word before a name depends on its place: of three names, the second gets ", " and
        // the third " or ". A single name stands alone and an empty list gives an empty string.
        out += i == 0 ? "" : (i + 1 == names.size() ? " or " : ", ");
        out += names[i];
    }
    return out;
}

// A button the bindings do not have gives an empty list, the same as one with no keys, and
// Describe's `add` then drops the action.
std::vector<std::string> KeyNames(const ink::InputBindings& bindings, std::string_view button) {
    std::vector<std::string> names;
    if (const ink::ButtonBinding* b = bindings.Button(button)) {
        for (ink::Key k : b->keys) {
            names.push_back(PlayerBindings::Readable(ink::KeyName(k)));
        }
    }
    return names;
}

std::vector<std::string> PadNames(const ink::InputBindings& bindings, std::string_view button) {
    std::vector<std::string> names;
    if (const ink::ButtonBinding* b = bindings.Button(button)) {
        for (ink::GamepadButton g : b->gamepad) {
            names.push_back(PlayerBindings::Readable(ink::GamepadButtonName(g)));
        }
    }
    return names;
}

// "left stick" or "right stick": which stick drives the axis; nothing when none does.
std::vector<std::string> StickName(const ink::AxisBinding* axis) {
    if (!axis || axis->stick == ink::GamepadStick::None) {
        return {};
    }
    // None was ruled out above, so whatever is not a left axis counts as the right stick.
    const bool left =
        axis->stick == ink::GamepadStick::LeftX || axis->stick == ink::GamepadStick::LeftY;
    return {left ? "left stick" : "right stick"};
}

}  // namespace

std::string ControlsHelp::Describe(const ink::InputBindings& bindings, const char* separator) {
    // Clockwise from forward, so four letter keys read the way players say them (WASD).
    const ink::AxisBinding* horizontal = nullptr;
    const ink::AxisBinding* vertical = nullptr;
    const ink::AxisBinding* turn = bindings.Axis("TurnHorizontal");
    // The pointers stay null when the bindings lack the axis, and a later axis of the same name
    // replaces an earlier one.
    for (const ink::AxisBinding& axis : bindings.Axes()) {
        horizontal = axis.name == "Horizontal" ? &axis : horizontal;
        vertical = axis.name == "Vertical" ? &axis : vertical;
    }
    std::vector<ink::Key> moveKeys;
    // Vertical's positive keys come first, then horizontal's negative, vertical's negative and
    // horizontal's positive. With W/S on vertical and A/D on horizontal that gives W, A, S, D, and
    // the order matters because the letters are run together below.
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
        const std::string name = PlayerBindings::Readable(ink::KeyName(k));
        // One-character names are glued into a single word, so W, A, S, D become "WASD"; longer
        // names would be unreadable that way and stay separate.
        if (name.size() == 1) {
            letters += name;
        } else if (k == ink::Key::Up || k == ink::Key::Down || k == ink::Key::Left ||
                   k == ink::Key::Right) {
            arrows.push_back(name);
        } else {
            named.push_back(name);
        }
    }
    // Only a full set of four is shortened. With two arrow keys bound, both are listed by name.
    if (arrows.size() == 4) {
        named.insert(named.begin(), "the arrow keys");
    } else {
        named.insert(named.begin(), arrows.begin(), arrows.end());
    }
    // Inserted last so that it lands in front of the arrows: "WASD or the arrow keys".
    if (!letters.empty()) {
        named.insert(named.begin(), letters);
    }

    // An empty list adds nothing, not even the label, and the dot is written only when the line
    // already has an entry, so a line never starts with one.
    auto add = [](std::string& line, const char* what, const std::vector<std::string>& with) {
        if (!with.empty()) {
            line += std::string(line.empty() ? "" : " · ") + what + ": " + Either(with);
        }
    };
    // The actions both lines list after moving, in the order a player meets them.
    static constexpr std::pair<const char*, const char*> ACTIONS[] = {
        {"fire", "Fire1"},    {"jump", "Jump"},   {"turn around", "Fire2"},
        {"grenade", "Fire3"}, {"pause", "Pause"}, {"back", "Cancel"},
    };
    std::string keyboard;
    add(keyboard, "Keys — move", named);
    if (turn) {
        std::vector<std::string> turnKeys;
        // Negative before positive, so the two directions are named in a fixed order.
        for (const auto* keys : {&turn->negativeKeys, &turn->positiveKeys}) {
            for (ink::Key k : *keys) {
                turnKeys.push_back(PlayerBindings::Readable(ink::KeyName(k)));
            }
        }
        add(keyboard, "turn", turnKeys);
    }
    for (const auto& [what, button] : ACTIONS) {
        add(keyboard, what, KeyNames(bindings, button));
    }

    std::string pad;
    // One axis speaks for the walking stick: vertical when it exists, horizontal only in its
    // absence.
    add(pad, "Gamepad — move", StickName(vertical ? vertical : horizontal));
    add(pad, "turn", StickName(turn));
    for (const auto& [what, button] : ACTIONS) {
        add(pad, what, PadNames(bindings, button));
    }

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
    // An empty pad line means no stick or button was found for the pad, and the menus line is then
    // left out as well.
    if (!pad.empty()) {
        add(menus, "Menus — move", {"the arrow keys", "Tab", "D-pad"});
        // Keyboard names go before pad names. Each list may be empty without harm, because joining
        // adds nothing for it.
        add(menus, "press",
            joined({KeyNames(bindings, "Submit"), PadNames(bindings, "Accept"),
                    PadNames(bindings, "Submit")}));
        add(menus, "back",
            joined({KeyNames(bindings, "Cancel"), PadNames(bindings, "Decline"),
                    PadNames(bindings, "Cancel")}));
    }

    const std::string touch =
        "Touch — move: the stick · turn: drag the left half · FIRE, TURN, JUMP and the grenade "
        "button";
    std::string help = keyboard + separator + pad;
    // Without this check an absent menus line would leave two separators in a row.
    if (!menus.empty()) {
        help += separator + menus;
    }
    return help + separator + touch;
}

// The bindings may have changed while this component was disabled and heard no event, so it
// refreshes at once and does not wait for the next change.
void ControlsHelp::OnEnable() {
    PlayerBindings::Changed.Subscribe(this, &ControlsHelp::Refresh);
    Refresh();
}

// Mirrors the subscription in OnEnable, so a disabled component is no longer called.
void ControlsHelp::OnDisable() {
    PlayerBindings::Changed.Unsubscribe(this, &ControlsHelp::Refresh);
}

void ControlsHelp::Refresh() {
    if (ink::Text* text = _text.Get()) {
        text->SetText(Describe(PlayerBindings::Current(), _lineBreaks ? "\n" : "   ·   "));
    }
}

void ControlsHelp::RegisterType(ink::TypeRegistry& registry) {
    registry.Add<ControlsHelp>("ControlsHelp")
        .Field("_text", &ControlsHelp::_text)
        .Field("_lineBreaks", &ControlsHelp::_lineBreaks);
}
