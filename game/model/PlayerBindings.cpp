/*
 * Keeps two sets of input bindings, the content's and the player's, and stores only where they
 * differ. Load builds the player's set from the content and the store; without it, the first use
 * falls back to the content alone. Bind, Clear, SwapSticks, SetInverted and RestoreDefaults change
 * the current set in memory and then call Commit, which rewrites the stored keys, rebinds the live
 * controls and raises Changed. An edit that skipped Commit would be neither saved nor felt by the
 * running game.
 */
#include "game/model/PlayerBindings.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"

namespace {

// Store keys: "controls.<action>" = 1 marks an action the player changed (so one emptied
// entirely stays empty); "controls.<action>.key.<Key>" and "controls.<action>.pad.<Button>"
// hold the slot each control sits in. For an axis whose stick the player changed,
// "controls.<Axis>.stick.<Stick>" = 1 names its stick and "controls.<Axis>.invert" is 0 or 1.
constexpr std::string_view PREFIX = "controls.";

// One row for both tables below: `action` holds an axis name in STICK_LABELS. `groups` is a set of
// bits, so one action can belong to the match and the menus at once.
struct Labelled {
    const char* action;
    const char* label;
    int groups;
};

// The order here is the order of the rows Actions returns, and GroupsOf takes the groups from here
// to decide which actions may share a control.
constexpr Labelled LABELS[] = {
    {"Vertical+", "MOVE FORWARD", PlayerBindings::MATCH},
    {"Vertical-", "MOVE BACK", PlayerBindings::MATCH},
    {"Horizontal-", "MOVE LEFT", PlayerBindings::MATCH},
    {"Horizontal+", "MOVE RIGHT", PlayerBindings::MATCH},
    {"TurnHorizontal-", "TURN LEFT", PlayerBindings::MATCH},
    {"TurnHorizontal+", "TURN RIGHT", PlayerBindings::MATCH},
    {"Fire1", "FIRE", PlayerBindings::MATCH},
    {"Fire2", "TURN AROUND", PlayerBindings::MATCH},
    {"Fire3", "GRENADE", PlayerBindings::MATCH},
    {"Jump", "JUMP", PlayerBindings::MATCH},
    {"Pause", "PAUSE", PlayerBindings::MATCH},
    // Back pauses a match too.
    {"Cancel", "BACK", PlayerBindings::MATCH | PlayerBindings::MENUS},
    {"Submit", "CONFIRM", PlayerBindings::MENUS},
    {"Accept", "SELECT", PlayerBindings::MENUS},
    {"Decline", "CLOSE", PlayerBindings::MENUS},
};

// The axes a stick drives, as the CONTROLS screen names them.
constexpr Labelled STICK_LABELS[] = {
    {"Vertical", "WALK STICK", PlayerBindings::MATCH},
    {"TurnHorizontal", "TURN STICK", PlayerBindings::MATCH},
};

// Changes the side but keeps the direction, LeftX to RightX, so a turning axis stays horizontal.
// Applying it twice gives the first stick back.
ink::GamepadStick OtherStick(ink::GamepadStick stick) {
    switch (stick) {
        case ink::GamepadStick::LeftX:
            return ink::GamepadStick::RightX;
        case ink::GamepadStick::LeftY:
            return ink::GamepadStick::RightY;
        case ink::GamepadStick::RightX:
            return ink::GamepadStick::LeftX;
        case ink::GamepadStick::RightY:
            return ink::GamepadStick::LeftY;
        case ink::GamepadStick::None:
            break;
    }
    return ink::GamepadStick::None;
}

// `defaults` is the content's set and the yardstick for what Commit stores; `current` starts as
// its copy and takes the player's changes. Both name the same actions, which Commit relies on when
// it looks one up in the other.
struct State {
    ink::InputBindings defaults;
    ink::InputBindings current;
    bool loaded = false;
};

// Gives the state without loading it, so that Load can fill it from the content it was handed;
// everything else goes through Bindings.
State& Stored() {
    static State state;
    return state;
}

State& Bindings() {
    State& state = Stored();
    if (!state.loaded) {
        // Before the runtime loads them (a test's scene): the content's, as they stand.
        state.loaded = true;
        // A failure is logged once: `loaded` is already set, so later calls do not try again and
        // use whatever LoadContent left.
        std::string error;
        if (!state.defaults.LoadContent(error)) {
            ink::Log::Warning("No input bindings to show: ", error);
        }
        state.current = state.defaults;
    }
    return state;
}

// The names written here have to be ones ParseControl can read back, or Load would ignore the
// entry at the next start.
std::string StoreKey(std::string_view action, const PlayerBindings::Control& control) {
    return std::string(PREFIX) + std::string(action) +
           (control.isKey ? ".key." + std::string(ink::KeyName(control.key))
                          : ".pad." + std::string(ink::GamepadButtonName(control.pad)));
}

// The controls of an action in slot order, keys or pad buttons.
std::vector<PlayerBindings::Control> Slots(const ink::ActionBinding& binding, bool key) {
    std::vector<PlayerBindings::Control> out;
    if (key) {
        for (ink::Key k : binding.keys) {
            // `isKey` says which half of a Control counts; the button here is only a filler, the
            // same one ParseControl puts beside a key.
            out.push_back({true, k, ink::GamepadButton::A});
        }
    } else {
        for (ink::GamepadButton b : binding.gamepad) {
            out.push_back({false, ink::Key::Unknown, b});
        }
    }
    return out;
}

// Replaces one kind only, so editing an action's keys leaves its pad buttons as they were.
void SetSlots(ink::ActionBinding& binding, bool key,
              const std::vector<PlayerBindings::Control>& slots) {
    if (key) {
        binding.keys.clear();
        for (const auto& c : slots) {
            binding.keys.push_back(c.key);
        }
    } else {
        binding.gamepad.clear();
        for (const auto& c : slots) {
            binding.gamepad.push_back(c.pad);
        }
    }
}

// An action the table does not list counts as a match action, the same group Actions gives it.
int GroupsOf(std::string_view action) {
    for (const Labelled& l : LABELS) {
        if (action == l.action) {
            return l.groups;
        }
    }
    return PlayerBindings::MATCH;
}

bool Holds(const ink::ActionBinding& binding, const PlayerBindings::Control& control) {
    return control.isKey
               ? std::count(binding.keys.begin(), binding.keys.end(), control.key) > 0
               : std::count(binding.gamepad.begin(), binding.gamepad.end(), control.pad) > 0;
}

// False for an unknown kind or name. `out` may be partly written by then, so a caller must not use
// it after a false.
bool ParseControl(std::string_view kind, std::string_view name, PlayerBindings::Control& out) {
    if (kind == "key") {
        out = {true, ink::KeyFromName(name), ink::GamepadButton::A};
        return out.key != ink::Key::Unknown;
    }
    out.isKey = false;
    return kind == "pad" && ink::GamepadButtonFromName(name, out.pad);
}

}  // namespace

const ink::InputBindings& PlayerBindings::Load(const ink::InputBindings& content) {
    State& state = Stored();
    state.loaded = true;
    state.defaults = content;
    state.current = content;
    ink::Settings& store = ink::Settings::Current();
    // action -> (control, slot) as stored
    std::map<std::string, std::vector<std::pair<Control, int>>, std::less<>> stored;
    // axis -> (stick, inverted) as stored, each part falling back to the content's
    std::map<std::string, std::pair<std::optional<ink::GamepadStick>, std::optional<bool>>> sticks;
    // Deletions are gathered here and applied after the loop, so the store is not changed while
    // its entries are being walked.
    ink::SettingsBatch dropped;
    for (const auto& [key, value] : store.All()) {
        if (!key.starts_with(PREFIX)) {
            continue;
        }
        const std::string_view rest = std::string_view(key).substr(PREFIX.size());
        // "controls.Fire1.key.X" leaves "Fire1.key.X" as `rest` and "Fire1" as `action`. With no
        // dot, as in the marker "controls.Fire1", find gives npos and the whole of `rest` is the
        // action.
        const std::string action(rest.substr(0, rest.find('.')));
        if (content.Axis(action)) {
            // A bare "controls.Vertical" has nothing after the name: the offset would be 9 in a
            // text of 8 characters, and substr would throw. The min makes it 8 and the tail empty,
            // which ends in the warning below.
            const std::string_view tail = rest.substr(std::min(rest.size(), action.size() + 1));
            ink::GamepadStick stick = ink::GamepadStick::None;
            if (tail.starts_with("stick.") && ink::GamepadStickFromName(tail.substr(6), stick)) {
                sticks[action].first = stick;
            } else if (tail == "invert" && std::holds_alternative<int>(value)) {
                // Only 1 means inverted; another number reads as not inverted.
                sticks[action].second = std::get<int>(value) == 1;
            } else {
                ink::Log::Warning("Ignored the stored binding \"", key, "\": not a stick.");
            }
            continue;
        }
        if (!content.Action(action)) {
            if (!stored.contains(action)) {
                ink::Log::Info("Dropped the stored binding for \"", action,
                               "\": the input bindings no longer name that action.");
                // Makes an empty entry, so further keys of the same action find it and stay quiet.
                // The loop that builds the bindings skips it, as the content has no such action.
                stored[action];  // logged once
            }
            dropped.Delete(key);
            continue;
        }
        // The entry is made even if only the marker is found. An action the player emptied thus
        // gets an empty binding below, while one with no stored keys has no entry and keeps the
        // content's controls.
        auto& list = stored[action];
        if (rest.size() == action.size()) {
            continue;  // the marker
        }
        const std::string_view tail = rest.substr(action.size() + 1);
        const size_t dot = tail.find('.');
        Control control;
        if (dot == std::string_view::npos ||
            !ParseControl(tail.substr(0, dot), tail.substr(dot + 1), control) ||
            !std::holds_alternative<int>(value)) {
            ink::Log::Warning("Ignored the stored binding \"", key, "\": not a key or pad button.");
            continue;
        }
        list.emplace_back(control, std::get<int>(value));
    }
    for (auto& [action, list] : stored) {
        if (!content.Action(action)) {
            continue;
        }
        // Slot numbers give an order, not fixed places: keys stored in slots 3 and 7 end up in 0
        // and 1. Equal numbers keep the order the store gave them in.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        ink::ActionBinding binding;
        // Keys and buttons share the sorted list but fill separate slots. Those beyond KEY_SLOTS
        // or PAD_SLOTS are left out, so the highest slot numbers go first.
        for (const auto& [control, slot] : list) {
            if (control.isKey && binding.keys.size() < KEY_SLOTS) {
                binding.keys.push_back(control.key);
            } else if (!control.isKey && binding.gamepad.size() < PAD_SLOTS) {
                binding.gamepad.push_back(control.pad);
            }
        }
        state.current.SetAction(action, binding);
    }
    for (const auto& [name, stick] : sticks) {
        // The pointer cannot be null: a name enters `sticks` only after the content was seen to
        // have that axis.
        const ink::AxisBinding& axis = *content.Axis(name);
        // With only "invert" stored, the stick is the content's, and the other way round.
        state.current.SetStick(name, stick.first.value_or(axis.stick),
                               stick.second.value_or(axis.invert));
    }
    if (!dropped.Empty()) {
        store.Apply(dropped);
    }
    return state.current;
}

const ink::InputBindings& PlayerBindings::Current() {
    return Bindings().current;
}

const ink::InputBindings& PlayerBindings::Defaults() {
    return Bindings().defaults;
}

// Rows follow the table's order. Each name found is erased from the list, so what is left over is
// what the table does not cover.
std::vector<PlayerBindings::ActionInfo> PlayerBindings::Actions() {
    std::vector<std::string> names = Current().ActionNames();
    std::vector<ActionInfo> out;
    for (const Labelled& l : LABELS) {
        if (auto it = std::find(names.begin(), names.end(), l.action); it != names.end()) {
            out.push_back({l.action, l.label, l.groups});
            names.erase(it);
        }
    }
    // Actions the content adds later still get a row, under their own name.
    for (const std::string& name : names) {
        std::string label = name;
        std::transform(label.begin(), label.end(), label.begin(), ::toupper);
        out.push_back({name, label, MATCH});
    }
    return out;
}

std::string PlayerBindings::ControlName(const Control& control) {
    return Readable(control.isKey ? ink::KeyName(control.key)
                                  : ink::GamepadButtonName(control.pad));
}

// Puts a blank before a capital that follows anything but a capital: "LeftShift" gives "Left
// Shift". In "DPadUp" the P follows a capital, so it becomes "DPad Up" first and "D-Pad Up" after
// the replacement.
std::string PlayerBindings::Readable(std::string_view name) {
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

// Two actions clash only if they share a group: FIRE and CONFIRM may use one button, as one
// belongs to the match and the other to the menus, but BACK is in both groups and clashes with
// either. The first holder found is returned.
std::optional<std::string> PlayerBindings::Clash(std::string_view action, const Control& control) {
    const int groups = GroupsOf(action);
    for (const std::string& other : Current().ActionNames()) {
        if (other != action && (GroupsOf(other) & groups) &&
            Holds(*Current().Action(other), control)) {
            return other;
        }
    }
    return std::nullopt;
}

// A refusal, for an unknown action, a slot past the limit or a clash without `swap`, comes before
// the first change, so bindings and store stay as they were. After a false, Clash tells whether
// another action holds the control.
bool PlayerBindings::Bind(std::string_view action, size_t slot, const Control& control, bool swap) {
    ink::InputBindings& current = Bindings().current;
    std::optional<ink::ActionBinding> binding = current.Action(action);
    if (!binding || slot >= (control.isKey ? KEY_SLOTS : PAD_SLOTS)) {
        return false;
    }
    const std::optional<std::string> clash = Clash(action, control);
    if (clash && !swap) {
        return false;
    }
    std::vector<Control> slots = Slots(*binding, control.isKey);
    std::optional<Control> previous;
    // Remembered before the slots change, as this is what the clashing action may get in exchange.
    if (slot < slots.size()) {
        previous = slots[slot];
    }
    if (auto held = std::find(slots.begin(), slots.end(), control); held != slots.end()) {
        // Already in another slot of this action: the two trade places.
        if (slot < slots.size()) {
            // With X in slot 0 and Y in slot 1, putting Y in slot 0 gives Y, X, so neither is lost
            // or doubled. If the slot asked for is still empty, the control stays where it is.
            std::swap(*held, slots[slot]);
        }
    } else if (slot < slots.size()) {
        slots[slot] = control;
    } else {
        // Slots have no gaps: asking for slot 2 when only slot 0 is filled puts the control in
        // slot 1.
        slots.push_back(control);
    }
    SetSlots(*binding, control.isKey, slots);
    if (clash) {
        ink::ActionBinding other = *current.Action(*clash);
        std::vector<Control> theirs = Slots(other, control.isKey);
        auto it = std::find(theirs.begin(), theirs.end(), control);
        // The other action gets the replaced control in the very slot it gives up. If there was
        // none, or it holds that control already, it just loses the slot. `it` is valid because
        // Clash found the control in this same list.
        if (previous && !Holds(other, *previous)) {
            *it = *previous;
        } else {
            theirs.erase(it);
        }
        SetSlots(other, control.isKey, theirs);
        current.SetAction(*clash, other);
    }
    current.SetAction(action, *binding);
    Commit();
    return true;
}

// Later slots move down by one. Removing the last control leaves the action empty, which Commit
// stores as a change if the content gives it one.
bool PlayerBindings::Clear(std::string_view action, size_t slot, bool key) {
    ink::InputBindings& current = Bindings().current;
    std::optional<ink::ActionBinding> binding = current.Action(action);
    if (!binding) {
        return false;
    }
    std::vector<Control> slots = Slots(*binding, key);
    if (slot >= slots.size()) {
        return false;
    }
    slots.erase(slots.begin() + slot);
    SetSlots(*binding, key, slots);
    current.SetAction(action, *binding);
    Commit();
    return true;
}

std::vector<PlayerBindings::StickInfo> PlayerBindings::Sticks() {
    std::vector<StickInfo> out;
    for (const Labelled& l : STICK_LABELS) {
        const ink::AxisBinding* axis = Current().Axis(l.action);
        // An axis the content lacks, or that has no stick now, gets no row.
        if (axis && axis->stick != ink::GamepadStick::None) {
            out.push_back({l.action, l.label});
        }
    }
    return out;
}

void PlayerBindings::SwapSticks() {
    ink::InputBindings& current = Bindings().current;
    // Walks a copy, because SetStick changes the axes of `current` during the loop.
    for (const ink::AxisBinding& axis : std::vector<ink::AxisBinding>(current.Axes())) {
        if (axis.stick != ink::GamepadStick::None) {
            current.SetStick(axis.name, OtherStick(axis.stick), axis.invert);
        }
    }
    Commit();
}

// Measured against the content, not against zero: an axis the content itself inverts reads as not
// inverted until the player flips it.
bool PlayerBindings::Inverted(std::string_view name) {
    const ink::AxisBinding* now = Current().Axis(name);
    const ink::AxisBinding* made = Defaults().Axis(name);
    return now && made && now->invert != made->invert;
}

bool PlayerBindings::SetInverted(std::string_view name, bool inverted) {
    ink::InputBindings& current = Bindings().current;
    const ink::AxisBinding* axis = current.Axis(name);
    const ink::AxisBinding* made = Bindings().defaults.Axis(name);
    if (!axis || !made || axis->stick == ink::GamepadStick::None) {
        return false;
    }
    // The inverse of Inverted: if the content has invert on and the player asks for inverted, true
    // != true stores false, and Inverted then compares false with true and answers true.
    current.SetStick(name, axis->stick, made->invert != inverted);
    Commit();
    return true;
}

void PlayerBindings::RestoreDefaults() {
    // With both sets equal, Commit deletes the stored keys and writes none, so the next Load takes
    // whatever the content then holds.
    Bindings().current = Bindings().defaults;
    Commit();
}

void PlayerBindings::Commit() {
    ink::Settings& store = ink::Settings::Current();
    ink::SettingsBatch batch;
    for (const auto& [key, value] : store.All()) {
        if (key.starts_with(PREFIX)) {
            // All old keys go first, so a control that was moved or removed leaves no entry
            // behind. Deletes and writes share one batch, and the deletes must come before the
            // writes because a key may be in both.
            batch.Delete(key);
        }
    }
    const State& state = Bindings();
    for (const std::string& action : state.current.ActionNames()) {
        const ink::ActionBinding now = *state.current.Action(action);
        // Actions that match the content are not stored, so they follow the content if its
        // bindings change later.
        if (now == *state.defaults.Action(action)) {
            continue;
        }
        // The marker is written even when no slots follow; without it an emptied action would get
        // the content's controls back at the next Load.
        batch.SetInt(std::string(PREFIX) + action, 1);
        for (bool key : {true, false}) {
            const std::vector<Control> slots = Slots(now, key);
            for (size_t i = 0; i < slots.size(); ++i) {
                batch.SetInt(StoreKey(action, slots[i]), int(i));
            }
        }
    }
    for (const ink::AxisBinding& now : state.current.Axes()) {
        const ink::AxisBinding* was = state.defaults.Axis(now.name);
        if (was && (now.stick != was->stick || now.invert != was->invert)) {
            batch.SetInt(
                std::string(PREFIX) + now.name + ".stick." + ink::GamepadStickName(now.stick), 1);
            // Stick and inversion are stored together even if only one of them differs from the
            // content.
            batch.SetInt(std::string(PREFIX) + now.name + ".invert", now.invert ? 1 : 0);
        }
    }
    // An empty batch means nothing was stored and nothing differs, so there is nothing to write. A
    // refusal is only logged, and the steps below still put the new bindings into force.
    if (!batch.Empty() && !store.Apply(batch)) {
        ink::Log::Warning("The new bindings hold for this run only: the store did not take them.");
    }
    // Rebinding comes before the event, so listeners of Changed find the live controls already on
    // the new bindings.
    ink::BoundControls::RebindAll(state.current);
    Changed.Raise();
}
