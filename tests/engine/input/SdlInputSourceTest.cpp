/*
 * Feeds hand-made SDL events to an SdlInputSource and checks what the input system reports for
 * them. HandleEvent takes the events in, the next world frame turns them into state, and the
 * getters are read after that. Down and up edges last a single frame, so a check has to stand
 * right after the Frame call it is about. Events give positions in window terms with y growing
 * downwards, while the expected positions are screen pixels with y growing upwards. One test
 * leaves the frames out and compares the source's queue directly with that of a script.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/engine/input/InputTestSupport.h"

namespace ink {
namespace {

// SDL events are plain data: building them needs no video or controller subsystem.
SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    // Only the scancode is filled in and the keycode stays 0, so the tests hold the source to
    // physical keys, whatever the keyboard layout.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// x and y are window pixels from the top left corner, as SDL reports them.
SDL_Event MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL sets which to SDL_TOUCH_MOUSEID on mouse events it makes up from touches; the default 0
// stands for a real mouse.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// pad is the id SDL gives an opened controller; passing different ones lets a test play several
// pads at once.
SDL_Event PadButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 0) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(button);
    return e;
}

// value is in SDL's range, -32768..32767 for sticks and 0..32767 for triggers; the cast to Sint16
// would not keep anything beyond it.
SDL_Event PadAxis(SDL_GameControllerAxis axis, int value, SDL_JoystickID pad = 0) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = Sint16(value);
    return e;
}

// Unlike the mouse helpers this takes fractions of the window, 0..1 with y downwards: (0.25, 0.25)
// on 800 x 600 is expected as (200, 450).
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// w and h carry the new size for a size event; for losing focus they mean nothing and stay 0.
SDL_Event Window(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

// The shipped bindings on an 800 x 600 window and screen.
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputBindings bindings;
        std::string error;
        // The tests name controls from these bindings, such as left Ctrl for Fire1 and space for
        // Jump, so changing a binding means changing the expectations too.
        ASSERT_TRUE(bindings.LoadContent(error)) << error;
        sdl = std::make_unique<SdlInputSource>(std::move(bindings));
        // Window and screen sizes are set separately because positions are scaled from one to the
        // other. Here they are equal, so only the flip of y shows in the expected numbers.
        sdl->SetWindowSize(800, 600);
        w.Input().SetScreenSize(800, 600);
        w.Input().AddSource(sdl.get());
    }
    // sdl is declared after w and is destroyed before it, so the source has to leave the world's
    // input here, while it still exists.
    void TearDown() override { w.Input().RemoveSource(sdl.get()); }

    // Feeds the events and runs the frame in which they become state.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events) {
            sdl->HandleEvent(e);
        }
        w.Frame();
    }
    InputSystem& In() { return w.Input(); }

    test::InputWorld w;
    std::unique_ptr<SdlInputSource> sdl;
};

TEST_F(SdlInputSourceTest, LeftCtrlIsAKeyAndFire1) {
    Frame({KeyEvent(SDL_SCANCODE_LCTRL, true)});
    EXPECT_TRUE(In().GetKeyDown(Key::LeftCtrl));
    EXPECT_TRUE(In().GetButtonDown("Fire1"));
    // With no new event the button stays held, but its down edge is over.
    Frame();
    EXPECT_TRUE(In().GetButton("Fire1"));
    EXPECT_FALSE(In().GetButtonDown("Fire1"));
    Frame({KeyEvent(SDL_SCANCODE_LCTRL, false)});
    EXPECT_TRUE(In().GetKeyUp(Key::LeftCtrl));
    EXPECT_TRUE(In().GetButtonUp("Fire1"));
    EXPECT_FALSE(In().GetButton("Fire1"));
}

// A script written from the keyboard's key names plays as the keyboard does: the same keys,
// in the same order, report the same keys, buttons and axes.
TEST_F(SdlInputSourceTest, AScriptsKeysDoWhatTheKeyboardsDo) {
    struct Step {
        SDL_Scancode code;
        const char* name;
        bool down;
    };
    // The holds overlap: W comes up while Up is still down, and Space while LeftCtrl and Return
    // are held. Releases are thus compared with other keys down, not just one key at a time.
    const Step steps[] = {
        {SDL_SCANCODE_SPACE, "Space", true},     {SDL_SCANCODE_LCTRL, "LeftCtrl", true},
        {SDL_SCANCODE_RETURN, "Return", true},   {SDL_SCANCODE_W, "W", true},
        {SDL_SCANCODE_UP, "Up", true},           {SDL_SCANCODE_W, "W", false},
        {SDL_SCANCODE_ESCAPE, "Escape", true},   {SDL_SCANCODE_SPACE, "Space", false},
        {SDL_SCANCODE_LCTRL, "LeftCtrl", false}, {SDL_SCANCODE_UP, "Up", false},
        {SDL_SCANCODE_RETURN, "Return", false},  {SDL_SCANCODE_ESCAPE, "Escape", false},
    };
    std::string script;
    for (const Step& step : steps) {
        // Each line has time 0, so a single poll at 0.0 delivers the whole script, in the order of
        // its lines.
        script += std::string("0 key ") + (step.down ? "down " : "up ") + step.name + "\n";
    }
    ScriptedInputSource scripted;
    // With bindings a key line also yields the button and axis events of that key. Without them it
    // would give the key event alone, and the two lists could not match.
    scripted.UseBindings(sdl->Bindings());
    std::string error;
    ASSERT_TRUE(scripted.Parse(script, "keys", error)) << error;
    InputEventQueue fromScript, fromKeyboard;
    scripted.Poll(0.0, fromScript);
    for (const Step& step : steps) {
        sdl->HandleEvent(KeyEvent(step.code, step.down));
    }
    sdl->Poll(0.0, fromKeyboard);
    // Writes every event with the same time, so that only the events and their order are compared.
    auto lines = [](const InputEventQueue& q) {
        std::vector<std::string> out;
        for (const InputEvent& e : q.Events()) {
            out.push_back(ScriptedInputSource::FormatLine(0.0, e));
        }
        return out;
    };
    EXPECT_EQ(lines(fromScript), lines(fromKeyboard));
    const std::vector<std::string> seen = lines(fromScript);
    // Two lists that both lacked the button and axis events would still be equal, so some of those
    // events are looked for by name.
    for (const char* pressed : {"0 down Jump same", "0 down Fire1 same", "0 down Submit same",
                                "0 down Cancel same", "0 axis Vertical 1"}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), pressed), seen.end()) << pressed;
    }
}

TEST_F(SdlInputSourceTest, NothingHappensUntilTheNextFrameStarts) {
    Frame();
    // Handed over directly, because the Frame helper would run the frame at once and leave no
    // moment in between to look at.
    sdl->HandleEvent(KeyEvent(SDL_SCANCODE_ESCAPE, true));
    EXPECT_FALSE(In().GetKey(Key::Escape));
    Frame();
    EXPECT_TRUE(In().GetKeyDown(Key::Escape));
}

TEST_F(SdlInputSourceTest, EveryBoundControlPressesItsButton) {
    struct Case {
        const char* what;
        SDL_Event down, up;
        const char* button;
    };
    // The trigger is let go at 1000, not 0: about 0.03 of its travel must already count as
    // released, since a real trigger need not come back to exactly 0.
    const Case cases[] = {
        {"left alt", KeyEvent(SDL_SCANCODE_LALT, true), KeyEvent(SDL_SCANCODE_LALT, false),
         "Fire2"},
        {"space", KeyEvent(SDL_SCANCODE_SPACE, true), KeyEvent(SDL_SCANCODE_SPACE, false), "Jump"},
        {"escape", KeyEvent(SDL_SCANCODE_ESCAPE, true), KeyEvent(SDL_SCANCODE_ESCAPE, false),
         "Cancel"},
        {"enter", KeyEvent(SDL_SCANCODE_RETURN, true), KeyEvent(SDL_SCANCODE_RETURN, false),
         "Submit"},
        {"keypad enter", KeyEvent(SDL_SCANCODE_KP_ENTER, true),
         KeyEvent(SDL_SCANCODE_KP_ENTER, false), "Submit"},
        {"pad A", PadButton(SDL_CONTROLLER_BUTTON_A, true),
         PadButton(SDL_CONTROLLER_BUTTON_A, false), "Jump"},
        {"pad Y", PadButton(SDL_CONTROLLER_BUTTON_Y, true),
         PadButton(SDL_CONTROLLER_BUTTON_Y, false), "Fire2"},
        {"pad B", PadButton(SDL_CONTROLLER_BUTTON_B, true),
         PadButton(SDL_CONTROLLER_BUTTON_B, false), "Fire3"},
        {"pad back", PadButton(SDL_CONTROLLER_BUTTON_BACK, true),
         PadButton(SDL_CONTROLLER_BUTTON_BACK, false), "Cancel"},
        {"pad start", PadButton(SDL_CONTROLLER_BUTTON_START, true),
         PadButton(SDL_CONTROLLER_BUTTON_START, false), "Submit"},
        {"right trigger", PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000),
         PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000), "Fire1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame({c.down});
        EXPECT_TRUE(In().GetButtonDown(c.button));
        // Some controls share a button, as space and pad A do for Jump. Each must be let go before
        // the next case, or the button would still be held and show no new down edge.
        Frame({c.up});
        EXPECT_TRUE(In().GetButtonUp(c.button));
        EXPECT_FALSE(In().GetButton(c.button));
    }
}

TEST_F(SdlInputSourceTest, ATriggerPressesOnlyPastTheThreshold) {
    // As parts of full travel the values are 8000 / 32767 = 0.24, 20000 / 32767 = 0.61 and 25000 /
    // 32767 = 0.76, so the threshold has to lie between the first two.
    Frame({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8000)});
    EXPECT_FALSE(In().GetButton("Fire1"));
    Frame({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000)});
    EXPECT_TRUE(In().GetButtonDown("Fire1"));
    Frame({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 25000)});
    EXPECT_FALSE(In().GetButtonDown("Fire1")) << "more travel is not a second press";
    EXPECT_TRUE(In().GetButton("Fire1"));
}

TEST_F(SdlInputSourceTest, KeyAndTriggerTogetherHoldFire1UntilBothLetGo) {
    Frame({KeyEvent(SDL_SCANCODE_LCTRL, true)});
    Frame({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)});
    // With two controls on one button, only the first press and the last release make an edge. The
    // trigger adds no second down, and letting go of the key gives no up while the trigger is
    // still pulled.
    EXPECT_FALSE(In().GetButtonDown("Fire1"));
    Frame({KeyEvent(SDL_SCANCODE_LCTRL, false)});
    EXPECT_TRUE(In().GetButton("Fire1"));
    EXPECT_FALSE(In().GetButtonUp("Fire1"));
    Frame({PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)});
    EXPECT_TRUE(In().GetButtonUp("Fire1"));
}

TEST_F(SdlInputSourceTest, KeyRepeatIsNotAPress) {
    Frame({KeyEvent(SDL_SCANCODE_SPACE, true)});
    // The last argument sets SDL's repeat flag, which marks events sent because a key is being
    // held.
    Frame({KeyEvent(SDL_SCANCODE_SPACE, true, true), KeyEvent(SDL_SCANCODE_SPACE, true, true)});
    EXPECT_FALSE(In().GetButtonDown("Jump"));
    Frame({KeyEvent(SDL_SCANCODE_SPACE, false)});
    EXPECT_TRUE(In().GetButtonUp("Jump"));
    // Taken as a press, this repeat would leave Jump held with no release to follow.
    Frame({KeyEvent(SDL_SCANCODE_SPACE, true, true)});
    EXPECT_FALSE(In().GetButton("Jump")) << "a stray repeat after the release presses nothing";
}

TEST_F(SdlInputSourceTest, TheLeftMouseButtonIsATouchAndNeverFire1) {
    Frame({MouseMotion(200, 150), MouseButton(200, 150, true)});
    EXPECT_FALSE(In().GetButton("Fire1"));
    EXPECT_FALSE(In().GetButtonDown("Fire1"));
    // y is turned over: 150 from the top of 600 is 450 from the bottom.
    EXPECT_EQ(In().PointerPosition(), glm::vec2(200.0f, 450.0f));
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().Touches()[0].fingerId, SdlInputSource::MOUSE_FINGER);
    EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(In().Touches()[0].position, glm::vec2(200.0f, 450.0f));

    Frame({MouseMotion(400, 300)});
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Moved);
    // The pointer went from (200, 450) to (400, 300) in screen pixels: 200 to the right and 150
    // down, which is negative here.
    EXPECT_EQ(In().Touches()[0].deltaPosition, glm::vec2(200.0f, -150.0f));

    Frame({MouseButton(400, 300, false)});
    // An ended touch stays in the list for the one frame that reports its end and is gone in the
    // next.
    ASSERT_EQ(In().TouchCount(), 1);
    EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(In().GetButtonUp("Fire1"));
    Frame();
    EXPECT_EQ(In().TouchCount(), 0);

    Frame({MouseMotion(0, 0)});
    EXPECT_EQ(In().TouchCount(), 0) << "moving without the button only moves the pointer";
    EXPECT_EQ(In().PointerPosition(), glm::vec2(0.0f, 600.0f));
}

TEST_F(SdlInputSourceTest, OtherMouseButtonsAndTouchMouseEchoesAreIgnored) {
    Frame({MouseButton(10, 10, true, SDL_BUTTON_RIGHT), MouseMotion(50, 50, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(In().TouchCount(), 0);
    // The pointer is still where it began. Had the echo counted, it would be at (50, 550).
    EXPECT_EQ(In().PointerPosition(), glm::vec2(0.0f)) << "the echo did not move the pointer";
}

TEST_F(SdlInputSourceTest, ScreenTouchesGetTheLowestFreeFingerId) {
    // SDL's finger ids can be any numbers; the source maps them to small ones, here 501 to 0 and
    // 502 to 1.
    Frame({Finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f), Finger(SDL_FINGERDOWN, 502, 0.75f, 0.5f)});
    ASSERT_EQ(In().TouchCount(), 2);
    EXPECT_EQ(In().Touches()[0].fingerId, 0);
    EXPECT_EQ(In().Touches()[0].position, glm::vec2(200.0f, 450.0f));
    EXPECT_EQ(In().Touches()[1].fingerId, 1);

    Frame({Finger(SDL_FINGERUP, 501, 0.25f, 0.25f), Finger(SDL_FINGERMOTION, 502, 0.5f, 0.5f)});
    EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(In().Touches()[1].phase, TouchPhase::Moved);

    Frame({Finger(SDL_FINGERDOWN, 503, 0.125f, 0.875f)});
    ASSERT_EQ(In().TouchCount(), 2);
    // Finger 502 now comes first in the list but keeps its id 1, so a touch's place in the list
    // must not be taken for its finger id.
    EXPECT_EQ(In().Touches()[0].fingerId, 1);
    EXPECT_EQ(In().Touches()[1].fingerId, 0) << "the freed id is handed out again";
    // 0.125 * 800 = 100 and (1 - 0.875) * 600 = 75.
    EXPECT_EQ(In().Touches()[1].position, glm::vec2(100.0f, 75.0f));
    EXPECT_FALSE(In().GetButton("Fire1"));
}

TEST_F(SdlInputSourceTest, AxesFromKeysAndSticks) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        const char* axis;
        float expected;
    };
    // Keys pulling opposite ways cancel out, and two controls pulling the same way still give 1,
    // not 2. SDL's stick y is negative when pushed up, so the sign is turned over for Vertical.
    // The dead zone is 0.2: 6000 / 32767 = 0.18 gives 0, and the rest is stretched to the full
    // range, so halfway gives (0.5 - 0.2) / 0.8 = 0.375.
    const Case cases[] = {
        {"D", {KeyEvent(SDL_SCANCODE_D, true)}, "Horizontal", 1.0f},
        {"left arrow", {KeyEvent(SDL_SCANCODE_LEFT, true)}, "Horizontal", -1.0f},
        {"A and D",
         {KeyEvent(SDL_SCANCODE_A, true), KeyEvent(SDL_SCANCODE_D, true)},
         "Horizontal",
         0.0f},
        {"A and left arrow",
         {KeyEvent(SDL_SCANCODE_A, true), KeyEvent(SDL_SCANCODE_LEFT, true)},
         "Horizontal",
         -1.0f},
        {"W", {KeyEvent(SDL_SCANCODE_W, true)}, "Vertical", 1.0f},
        {"down arrow", {KeyEvent(SDL_SCANCODE_DOWN, true)}, "Vertical", -1.0f},
        {"stick pushed up", {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768)}, "Vertical", 1.0f},
        {"stick inside the dead zone",
         {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 6000)},
         "Horizontal",
         0.0f},
        {"stick halfway",
         {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384)},
         "Horizontal",
         (16384.0f / 32767.0f - 0.2f) / 0.8f},
        {"stick and key",
         {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), KeyEvent(SDL_SCANCODE_D, true)},
         "Horizontal",
         1.0f},
        {"dpad", {PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true)}, "Vertical", 1.0f},
        {"right stick", {PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32767)}, "TurnHorizontal", -1.0f},
        {"right stick is not movement",
         {PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, -32767)},
         "Horizontal",
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives every case a new source, so no key or stick carries over in it. TearDown has to
        // come first: SetUp replaces sdl, which destroys the old source, and that one must be off
        // the input's list by then. The world itself is kept.
        TearDown();
        SetUp();
        for (const SDL_Event& e : c.events) {
            sdl->HandleEvent(e);
        }
        Frame();
        EXPECT_NEAR(In().GetAxis(c.axis), c.expected, 1e-5);
    }
}

TEST_F(SdlInputSourceTest, ReleasingTheKeysBringsTheAxisBack) {
    Frame({KeyEvent(SDL_SCANCODE_W, true), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767)});
    Frame({KeyEvent(SDL_SCANCODE_W, false), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0)});
    // Exactly 0 in the frame of the release: an axis that eased back over several frames would
    // fail here.
    EXPECT_EQ(In().GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(In().GetAxis("Horizontal"), 0.0f);
}

TEST_F(SdlInputSourceTest, LosingFocusLetsGoOfEverything) {
    Frame({KeyEvent(SDL_SCANCODE_LCTRL, true), KeyEvent(SDL_SCANCODE_D, true),
           PadButton(SDL_CONTROLLER_BUTTON_A, true), MouseButton(10, 10, true),
           Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)});
    ASSERT_TRUE(In().GetButton("Fire1"));
    // No release events are fed. The source has to make them from the loss of focus alone, or a
    // key let go while another window has the focus would stay held.
    Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_TRUE(In().GetButtonUp("Fire1"));
    EXPECT_TRUE(In().GetButtonUp("Jump"));
    EXPECT_TRUE(In().GetKeyUp(Key::LeftCtrl));
    EXPECT_EQ(In().GetAxis("Horizontal"), 0.0f);
    // One touch is the mouse button, the other the screen finger; both are reported as ended and
    // do not just vanish.
    ASSERT_EQ(In().TouchCount(), 2);
    EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(In().Touches()[1].phase, TouchPhase::Ended);
}

TEST_F(SdlInputSourceTest, AnUnpluggedPadReleasesItsButtonsAndSticks) {
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;
    Frame({PadButton(SDL_CONTROLLER_BUTTON_A, true, 3),
           PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767, 3),
           PadButton(SDL_CONTROLLER_BUTTON_A, true, 4)});
    // Only what pad 3 held is let go: its stick returns to 0, while Jump stays down through pad 4.
    Frame({removed});
    EXPECT_TRUE(In().GetButton("Jump")) << "the other pad still holds it";
    EXPECT_EQ(In().GetAxis("Horizontal"), 0.0f);
    Frame({PadButton(SDL_CONTROLLER_BUTTON_A, false, 4)});
    EXPECT_TRUE(In().GetButtonUp("Jump"));
}

TEST_F(SdlInputSourceTest, AResizedWindowKeepsMouseTouchesInScreenPixels) {
    // The window shrinks but the screen stays 800 x 600, so each window pixel counts for two: x is
    // 100 * 2 = 200 and y is (300 - 75) * 2 = 450.
    Frame({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300), MouseMotion(100, 75)});
    EXPECT_EQ(In().PointerPosition(), glm::vec2(200.0f, 450.0f));
}

TEST_F(SdlInputSourceTest, APadThatCannotBeOpenedIsReportedAndIgnored) {
    // Keeps the expected complaint out of the test output; the log still remembers its last line,
    // which is read below.
    Log::SetQuiet(true);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // For an added pad SDL puts a device index here, not the id that its later events carry.
    added.cdevice.which = 0;
    Frame({added});
    // The setting is shared by the whole process, so leaving it on would silence the tests that
    // run after this one.
    Log::SetQuiet(false);
    EXPECT_NE(Log::LastLine().find("cannot be opened"), std::string::npos) << Log::LastLine();
}

}  // namespace
}  // namespace ink
