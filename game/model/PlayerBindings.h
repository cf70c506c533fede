#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/BoundControls.h"
#include "engine/input/InputBindings.h"

// The player's own keys and pad buttons, kept in the settings store on top of the content's
// bindings (content/input.json stays the default). Every action the content names can be
// rebound: up to KEY_SLOTS keys and PAD_SLOTS pad buttons each. Each change is stored, handed
// to every live device and script (BoundControls::RebindAll) and raises `Changed`, so the help
// texts show it and the game answers to it from the next frame, in the menu and in a match.
class PlayerBindings {
public:
    PlayerBindings() = delete;
    using Control = ink::BoundControls::Control;

    static constexpr size_t KEY_SLOTS = 3;
    static constexpr size_t PAD_SLOTS = 2;

    // Actions clash only with actions they share a group with: A may jump in a match and
    // accept in a menu, but not also fire.
    enum Group { MATCH = 1, MENUS = 2 };
    struct ActionInfo {
        std::string action;  // as InputBindings names it ("Fire1", "Horizontal-")
        std::string label;   // what the CONTROLS screen calls it
        int groups = MATCH;
    };

    // Makes `content` the defaults and lays the store's bindings over them. A stored binding
    // for an action the content no longer names is dropped, with a log line, and removed from
    // the store. Returns the player's bindings.
    static const ink::InputBindings& Load(const ink::InputBindings& content);
    static const ink::InputBindings& Current();
    static const ink::InputBindings& Defaults();

    // Every action of the bindings, in the order the CONTROLS screen lists them.
    static std::vector<ActionInfo> Actions();
    // "Left Shift", "D-Pad Up": a key's or pad button's name as the screens show it.
    static std::string ControlName(const Control& control);
    static std::string Readable(std::string_view name);

    // The action other than `action`, sharing a group with it, that `control` is bound to.
    static std::optional<std::string> Clash(std::string_view action, const Control& control);
    // Binds `control` to `slot` of `action` (its keys or its pad buttons, by the control's
    // kind). Another action holding it in a shared group keeps it unless `swap`: then it takes
    // what `slot` held before (or loses the control, when the slot was empty). False when
    // nothing changed: no such action or slot, or a clash that was not to be swapped.
    static bool Bind(std::string_view action, size_t slot, const Control& control, bool swap);
    // Empties one slot.
    static bool Clear(std::string_view action, size_t slot, bool key);

    // The pad's sticks: walking ("Horizontal", "Vertical") on one, turning ("TurnHorizontal")
    // on the other. Each axis a stick drives, with what the CONTROLS screen calls it; the
    // first stands for its whole stick.
    struct StickInfo {
        std::string axis;
        std::string label;
    };
    static std::vector<StickInfo> Sticks();
    // Every stick-driven axis moves to the other stick (walking on the right, turning on the
    // left, or back).
    static void SwapSticks();
    // Whether the player flipped the stick of `axis` from the way the content has it (pads
    // report +Y down, so the content already flips walking forward once). SetInverted is false
    // when no stick drives the axis.
    static bool Inverted(std::string_view axis);
    static bool SetInverted(std::string_view axis, bool inverted);
    // Back to the content's bindings; the store forgets the player's.
    static void RestoreDefaults();

    inline static ink::Event<> Changed;

private:
    static void Commit();
};
