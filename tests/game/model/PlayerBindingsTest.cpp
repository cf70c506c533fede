/*
 * Drives the player's control bindings end to end: a test changes them, feeds made-up SDL events
 * to a live device source, runs a frame and reads the resulting action or axis. The fixture
 * installs an in-memory settings store and loads the bindings from it, and that store and the
 * bindings are shared by all the cases within one test. The table tests check each change twice,
 * on devices built before it and on new ones built after the bindings are loaded again from the
 * store. Nothing fed to a Devices object can be read until its next frame has run.
 */
#include "game/model/PlayerBindings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/SdlInputSource.h"
#include "engine/prefs/Settings.h"
#include "tests/engine/input/InputTestSupport.h"

namespace {

using Control = PlayerBindings::Control;

// The pad half is only a filler: Devices::Feed looks at isKey first and doesn't read it for a key.
Control KeyOf(ink::Key key) {
    return {true, key, ink::GamepadButton::A};
}
Control PadOf(ink::GamepadButton button) {
    return {false, ink::Key::Unknown, button};
}

// Zeroed apart from the type and scancode, so even a press carries a zero state and no key code.
// The event type alone tells down from up.
SDL_Event KeyEvent(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

// As with KeyEvent, a press leaves the state field zero; the type carries the direction, and the
// event comes from joystick id 0.
SDL_Event PadEvent(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(button);
    return e;
}

// The keyboard and a pad as the game reads them: SDL events through a live device source.
class Devices {
public:
    // Bindings are handed over once, here; later changes have to reach the source while it runs.
    // The first frame passes before any event, so a test's first press falls in a frame of its
    // own.
    explicit Devices(const ink::InputBindings& bindings)
        : _sdl(std::make_unique<ink::SdlInputSource>(bindings)) {
        _world.Input().AddSource(_sdl.get());
        _world.Frame();
    }
    // The world holds a plain pointer to the source, and _sdl is destroyed before _world, so the
    // source has to be taken out first.
    ~Devices() { _world.Input().RemoveSource(_sdl.get()); }

    // Taps the control; true when `action` went down in the frame of the press.
    bool Presses(const Control& control, const char* action) {
        Feed(control, true);
        _world.Frame();
        // Read before the release is fed and the next frame run, since a button counts as going
        // down only in the frame of its press.
        const bool down = _world.Input().GetButtonDown(action);
        Feed(control, false);
        // Lets the release through, so the same control can be tapped again at once, as the tables
        // do when they check one key against two actions.
        _world.Frame();
        return down;
    }
    void Frame() { _world.Frame(); }
    ink::InputSystem& Input() { return _world.Input(); }
    // Pushes one stick axis to `value` (-1..1, +Y down as pads report) and back; the named
    // axis's value while it was pushed.
    float Pushes(SDL_GameControllerAxis stick, float value, const char* axis) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = Uint8(stick);
        // Full deflection maps to 32767 or -32767. A value beyond -1..1 wouldn't fit the 16 bits.
        e.caxis.value = Sint16(value * 32767.0f);
        _sdl->HandleEvent(e);
        _world.Frame();
        const float read = _world.Input().GetAxis(axis);
        // Centres the stick and lets a frame see it. Otherwise a push of the left stick would
        // still show in "Vertical" when the next row expects the right stick to leave it at 0.
        e.caxis.value = 0;
        _sdl->HandleEvent(e);
        _world.Frame();
        return read;
    }
    // Hands over the event without running a frame, so a caller can hold a control down or look
    // between press and release. Call Frame() before reading the result.
    void Feed(const Control& control, bool down) {
        _sdl->HandleEvent(control.isKey ? KeyEvent(Scancode(control.key), down)
                                        : PadEvent(Button(control.pad), down));
    }

private:
    // Knows just the keys these tests use. Another key fails the test by name and yields
    // SDL_SCANCODE_UNKNOWN; add a case here when a test needs a new key.
    static SDL_Scancode Scancode(ink::Key key) {
        switch (key) {
            case ink::Key::Space:
                return SDL_SCANCODE_SPACE;
            case ink::Key::J:
                return SDL_SCANCODE_J;
            case ink::Key::K:
                return SDL_SCANCODE_K;
            case ink::Key::LeftCtrl:
                return SDL_SCANCODE_LCTRL;
            case ink::Key::Return:
                return SDL_SCANCODE_RETURN;
            case ink::Key::Q:
                return SDL_SCANCODE_Q;
            default:
                ADD_FAILURE() << "no scancode for " << ink::KeyName(key);
                return {};
        }
    }
    static SDL_GameControllerButton Button(ink::GamepadButton button) {
        switch (button) {
            case ink::GamepadButton::A:
                return SDL_CONTROLLER_BUTTON_A;
            case ink::GamepadButton::X:
                return SDL_CONTROLLER_BUTTON_X;
            case ink::GamepadButton::Start:
                return SDL_CONTROLLER_BUTTON_START;
            default:
                // The failure is what marks an unlisted button: the zero returned after it is also
                // SDL_CONTROLLER_BUTTON_A.
                ADD_FAILURE() << "no SDL button for this one";
                return {};
        }
    }

    ink::test::InputWorld _world;
    std::unique_ptr<ink::SdlInputSource> _sdl;
};

ink::InputBindings Content() {
    ink::InputBindings content;
    std::string error;
    // EXPECT, because gtest's ASSERT can't be used in a function that returns a value. A failed
    // load is reported and the test carries on.
    EXPECT_TRUE(content.LoadContent(error)) << error;
    return content;
}

class PlayerBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store goes in before Load, which reads the player's saved bindings from it. A new
        // one for each test keeps rebinds from leaking into the next.
        ink::Settings::SetCurrent(ink::Settings::InMemory());
        PlayerBindings::Load(Content());
    }
    void TearDown() override { ink::Settings::SetCurrent(nullptr); }
};

// Each case rebinds through the player's bindings while the devices are live, then checks what
// the keys and buttons do: at once on the live devices, and after a restart that reads the
// store back.
TEST_F(PlayerBindingsTest, RebindingsTakeHoldAtOnceAndAfterARestart) {
    struct Press {
        Control control;
        const char* action;
        // False rows matter as much as true ones: they show that a control has lost its old
        // action.
        bool fires;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        // May be empty, when a case only checks that the change is accepted.
        std::vector<Press> then;
    };
    // By default Space jumps and left Ctrl fires "Fire1"; J and K are free, so binding them needs
    // no swap.
    const Control space = KeyOf(ink::Key::Space), j = KeyOf(ink::Key::J),
                  ctrl = KeyOf(ink::Key::LeftCtrl), k = KeyOf(ink::Key::K);
    // Bind takes the action, the slot, the control and whether a clash may be settled by swapping.
    // With Ctrl held by "Fire1", true gives Ctrl to "Jump" and Space to "Fire1", while false
    // refuses and returns false. Slot 0 replaces the first key; slot 1 adds a second beside it.
    const Case cases[] = {
        {"a rebind",
         [&] { EXPECT_TRUE(PlayerBindings::Bind("Jump", 0, j, false)); },
         {{j, "Jump", true}, {space, "Jump", false}}},
        {"a clash swapped: the other action takes the old key",
         [&] {
             EXPECT_EQ(PlayerBindings::Clash("Jump", ctrl), "Fire1");
             EXPECT_TRUE(PlayerBindings::Bind("Jump", 0, ctrl, true));
         },
         {{ctrl, "Jump", true},
          {ctrl, "Fire1", false},
          {space, "Fire1", true},
          {space, "Jump", false}}},
        {"a clash cancelled changes nothing",
         [&] { EXPECT_FALSE(PlayerBindings::Bind("Jump", 0, ctrl, false)); },
         {{ctrl, "Fire1", true}, {ctrl, "Jump", false}, {space, "Jump", true}}},
        {"two keys for one action",
         [&] { EXPECT_TRUE(PlayerBindings::Bind("Jump", 1, k, false)); },
         {{space, "Jump", true}, {k, "Jump", true}}},
        {"a pad button, keeping its job in the menus",
         [&] { EXPECT_TRUE(PlayerBindings::Bind("Jump", 0, PadOf(ink::GamepadButton::X), false)); },
         {{PadOf(ink::GamepadButton::X), "Jump", true},
          {PadOf(ink::GamepadButton::A), "Jump", false},
          {PadOf(ink::GamepadButton::A), "Accept", true}}},
        {"a key the menus use is no clash for a match's action",
         [&] {
             // Return already works "Submit" in the menus, yet no clash is reported, and
             // afterwards one press fires both actions.
             EXPECT_FALSE(PlayerBindings::Clash("Fire2", KeyOf(ink::Key::Return)));
             EXPECT_TRUE(PlayerBindings::Bind("Fire2", 0, KeyOf(ink::Key::Return), false));
         },
         {{KeyOf(ink::Key::Return), "Fire2", true}, {KeyOf(ink::Key::Return), "Submit", true}}},
        {"one way of an axis",
         [&] {
             // The trailing minus names the negative way of the axis. Presses reads only buttons,
             // so the effect is checked after the loop.
             EXPECT_TRUE(PlayerBindings::Bind("TurnHorizontal-", 0, KeyOf(ink::Key::Q), false));
         },
         {}},
        {"restore defaults",
         [&] {
             // Fills both slots, so restoring has to clear the added key as well as bring Space
             // back.
             PlayerBindings::Bind("Jump", 0, j, false);
             PlayerBindings::Bind("Jump", 1, k, false);
             PlayerBindings::RestoreDefaults();
         },
         {{space, "Jump", true}, {j, "Jump", false}, {k, "Jump", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share the bindings and the store, so each starts by undoing the one before.
        PlayerBindings::RestoreDefaults();
        // Built before the change on purpose: the rebind must reach a source that is already
        // running.
        Devices live(PlayerBindings::Current());
        c.change();
        live.Frame();  // the devices take the new bindings at their next poll
        for (const Press& p : c.then) {
            EXPECT_EQ(live.Presses(p.control, p.action), p.fires)
                << PlayerBindings::ControlName(p.control) << " -> " << p.action;
        }
        // Loading the content afresh and laying the store over it stands for a restart. These
        // devices have their own world and source, apart from `live`.
        Devices restarted(PlayerBindings::Load(Content()));
        for (const Press& p : c.then) {
            EXPECT_EQ(restarted.Presses(p.control, p.action), p.fires)
                << "after a restart: " << PlayerBindings::ControlName(p.control) << " -> "
                << p.action;
        }
    }
    // An axis's way drives the axis.
    PlayerBindings::RestoreDefaults();
    PlayerBindings::Bind("TurnHorizontal-", 0, KeyOf(ink::Key::Q), false);
    Devices live(PlayerBindings::Current());
    // Held with Feed instead of tapped with Presses, because the axis is read while the key is
    // down. One frame is enough for the full -1.
    live.Feed(KeyOf(ink::Key::Q), true);
    live.Frame();
    EXPECT_EQ(live.Input().GetAxis("TurnHorizontal"), -1.0f);
}

// Which stick walks and which turns, and whether each is flipped: the pad's sticks as the game
// reads them, at once and after a restart. Pushing a stick up reads -1 from the pad.
TEST_F(PlayerBindingsTest, SticksSwapAndInvertAtOnceAndAfterARestart) {
    struct Push {
        SDL_GameControllerAxis stick;
        // What the pad reports, while `reads` is what the game's axis should then show.
        float value;
        const char* axis;
        float reads;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<Push> then;
    };
    const auto LX = SDL_CONTROLLER_AXIS_LEFTX, LY = SDL_CONTROLLER_AXIS_LEFTY,
               RX = SDL_CONTROLLER_AXIS_RIGHTX, RY = SDL_CONTROLLER_AXIS_RIGHTY;
    // Up on the left stick is -1 from the pad and +1 on "Vertical", so the content already flips
    // it once. The last row shows that the right stick doesn't walk.
    const std::vector<Push> asMade = {{LY, -1.0f, "Vertical", 1.0f},
                                      {LX, 1.0f, "Horizontal", 1.0f},
                                      {RX, 1.0f, "TurnHorizontal", 1.0f},
                                      {RY, -1.0f, "Vertical", 0.0f}};
    // Inverting turns the usual reading round: left stick up gives -1 instead of 1. Each inverted
    // case also checks the other axis, which must stay as it was, and the swap checks that both
    // sticks have lost their old jobs.
    const Case cases[] = {
        {"as the content has them", [] {}, asMade},
        {"walking on the right stick, turning on the left",
         [] { PlayerBindings::SwapSticks(); },
         {{RY, -1.0f, "Vertical", 1.0f},
          {RX, 1.0f, "Horizontal", 1.0f},
          {LX, 1.0f, "TurnHorizontal", 1.0f},
          {LY, -1.0f, "Vertical", 0.0f},
          {RX, 1.0f, "TurnHorizontal", 0.0f}}},
        {"walking inverted",
         [] { EXPECT_TRUE(PlayerBindings::SetInverted("Vertical", true)); },
         {{LY, -1.0f, "Vertical", -1.0f}, {RX, 1.0f, "TurnHorizontal", 1.0f}}},
        {"turning inverted",
         [] { EXPECT_TRUE(PlayerBindings::SetInverted("TurnHorizontal", true)); },
         {{RX, 1.0f, "TurnHorizontal", -1.0f}, {LY, -1.0f, "Vertical", 1.0f}}},
        {"no stick drives jumping", [] { EXPECT_FALSE(PlayerBindings::SetInverted("Jump", true)); },
         asMade},
        {"restore defaults",
         [] {
             PlayerBindings::SwapSticks();
             PlayerBindings::SetInverted("TurnHorizontal", true);
             PlayerBindings::RestoreDefaults();
         },
         asMade},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerBindings::RestoreDefaults();
        Devices live(PlayerBindings::Current());
        c.change();
        live.Frame();
        for (const Push& p : c.then) {
            // One step of the 16-bit axis is about 0.00003, so the tolerance covers the rounding
            // of a full push but not a wrong sign or a dead axis.
            EXPECT_NEAR(live.Pushes(p.stick, p.value, p.axis), p.reads, 1e-4f) << p.axis;
        }
        Devices restarted(PlayerBindings::Load(Content()));
        for (const Push& p : c.then) {
            EXPECT_NEAR(restarted.Pushes(p.stick, p.value, p.axis), p.reads, 1e-4f)
                << "after a restart: " << p.axis;
        }
    }
}

// The store may hold a binding for an action the content has since dropped: it is left out and
// forgotten, and the rest of the store's bindings still apply.
TEST_F(PlayerBindingsTest, AStoredBindingForARemovedActionIsDropped) {
    ink::Settings& store = ink::Settings::Current();
    // Written straight to the store, before Load, as an earlier run would have left it. "Dash" is
    // the action the content doesn't have.
    store.SetInt("controls.Dash", 1);
    store.SetInt("controls.Dash.key.K", 0);
    store.SetInt("controls.Jump", 1);
    store.SetInt("controls.Jump.key.J", 0);
    Devices devices(PlayerBindings::Load(Content()));
    EXPECT_TRUE(devices.Presses(KeyOf(ink::Key::J), "Jump"));
    // The stored J replaces the default Space instead of joining it.
    EXPECT_FALSE(devices.Presses(KeyOf(ink::Key::Space), "Jump"));
    EXPECT_FALSE(devices.Presses(KeyOf(ink::Key::K), "Dash"));
    // Load also erases the dropped action's entries from the store, and leaves those of "Jump"
    // alone.
    EXPECT_FALSE(store.HasKey("controls.Dash"));
    EXPECT_FALSE(store.HasKey("controls.Dash.key.K"));
    EXPECT_TRUE(store.HasKey("controls.Jump.key.J"));
}

// While the CONTROLS screen waits for a key, the key goes to it and to nothing else: neither
// its press nor its release reaches the game (Return must not also press the focused button).
TEST_F(PlayerBindingsTest, ACapturedKeyOrButtonIsNotReported) {
    Devices devices(PlayerBindings::Current());
    // Both pairs deduce to a Control and a const char*, which is what lets the braced list be
    // looped over.
    for (const auto& [control, action] : {std::pair{KeyOf(ink::Key::Return), "Submit"},
                                          std::pair{PadOf(ink::GamepadButton::Start), "Pause"}}) {
        ink::BoundControls::BeginCapture();
        devices.Feed(control, true);
        devices.Frame();
        EXPECT_FALSE(devices.Input().GetButtonDown(action));
        // Taking the control ends the capture, so the release below arrives when nothing is
        // capturing any more and must still be held back.
        EXPECT_EQ(ink::BoundControls::TakeCaptured(), control);
        EXPECT_FALSE(ink::BoundControls::Capturing());
        devices.Feed(control, false);
        devices.Frame();
        EXPECT_FALSE(devices.Input().GetButtonUp(action));
        // Captured once: the next press works again.
        EXPECT_TRUE(devices.Presses(control, action));
    }
}

}  // namespace
