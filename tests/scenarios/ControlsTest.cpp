#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Text.h"
#include "game/menus/ControlsPanel.h"
#include "game/model/PlayerBindings.h"
#include "tests/scenarios/GameFixture.h"

namespace {

constexpr const char* CONTROLS = "Settings/Controls/";
constexpr const char* ROWS = "Settings/Controls/Card/Rows/";

// The CONTROLS screen of the real game, worked by taps, with the keys read through the same
// device source a windowed run uses.
class ControlsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        ink::Settings::Current().SetInt("OptionHowToPlaySeen", 1);
        devices = &runtime->AttachDevices(runtime->Bindings());
    }

    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        devices->HandleEvent(e);
    }
    // Presses the key; true when `button` went down with it.
    bool Presses(SDL_Scancode code, const char* button) {
        Key(code, true);
        Frame();
        const bool down = ink::Input::GetButtonDown(button);
        Key(code, false);
        Frame();
        return down;
    }
    std::string Status() {
        return Hud(std::string(CONTROLS) + "Card/Status")->GetComponent<ink::Text>()->GetText();
    }
    std::string Help() {
        return Hud("Settings/HowToPlay/Card/Controls")->GetComponent<ink::Text>()->GetText();
    }
    // Opens SETTINGS and CONTROLS from wherever the settings button is.
    void OpenControls(const std::string& settingsButton) {
        Tap(settingsButton);
        Tap("Settings/Card/Controls");
        ASSERT_TRUE(IsShown(CONTROLS));
    }

    ink::SdlInputSource* devices = nullptr;
};

TEST_F(ControlsTest, RebindingOnTheScreenHoldsAtOnceAndShowsInTheHelp) {
    ASSERT_TRUE(World().LoadSceneNow("Menu"));
    Run(0.5f);
    OpenControls("Screens/PanelMain/Settings");

    // A slot, then a key: J jumps from the next frame, Space no longer does.
    Tap(std::string(ROWS) + "Jump/Key0");
    EXPECT_NE(Status().find("Press a key for JUMP"), std::string::npos) << Status();
    EXPECT_FALSE(Presses(SDL_SCANCODE_J, "Jump")) << "the captured press itself does nothing";
    EXPECT_EQ(Hud(std::string(ROWS) + "Jump/Key0/Caption")->GetComponent<ink::Text>()->GetText(),
              "J");
    EXPECT_TRUE(Presses(SDL_SCANCODE_J, "Jump"));
    EXPECT_FALSE(Presses(SDL_SCANCODE_SPACE, "Jump"));

    // A key another action holds: the clash is shown; CANCEL keeps both as they were.
    Tap(std::string(ROWS) + "Jump/Key1");
    Presses(SDL_SCANCODE_LCTRL, "Fire1");
    EXPECT_NE(Status().find("Left Ctrl is already FIRE's"), std::string::npos) << Status();
    ASSERT_TRUE(IsShown(std::string(CONTROLS) + "Card/Swap"));
    Tap(std::string(CONTROLS) + "Card/Cancel");
    EXPECT_TRUE(Presses(SDL_SCANCODE_LCTRL, "Fire1"));
    EXPECT_FALSE(IsShown(std::string(CONTROLS) + "Card/Swap"));

    // J for fire, and SWAP: fire takes J, the jump takes the key J replaced (Left Ctrl).
    Tap(std::string(ROWS) + "Fire1/Key0");
    Presses(SDL_SCANCODE_J, "Jump");
    Tap(std::string(CONTROLS) + "Card/Swap");
    EXPECT_TRUE(Presses(SDL_SCANCODE_J, "Fire1"));
    EXPECT_FALSE(Presses(SDL_SCANCODE_J, "Jump"));
    EXPECT_TRUE(Presses(SDL_SCANCODE_LCTRL, "Jump"));
    EXPECT_FALSE(Presses(SDL_SCANCODE_LCTRL, "Fire1"));

    // Esc closes only the top screen, and the help says what the keys do now.
    Presses(SDL_SCANCODE_ESCAPE, "Cancel");
    EXPECT_FALSE(IsShown(CONTROLS));
    ASSERT_TRUE(IsShown("Settings"));
    Tap("Settings/Card/HowToPlay");
    EXPECT_NE(Help().find("fire: J, Left Shift or Z"), std::string::npos) << Help();
    EXPECT_NE(Help().find("jump: Left Ctrl"), std::string::npos) << Help();
    Presses(SDL_SCANCODE_ESCAPE, "Cancel");
    EXPECT_TRUE(IsShown("Settings"));

    Tap("Settings/Card/Controls");
    Tap(std::string(CONTROLS) + "Card/Defaults");
    EXPECT_TRUE(Presses(SDL_SCANCODE_SPACE, "Jump"));
    EXPECT_TRUE(Presses(SDL_SCANCODE_LCTRL, "Fire1"));
    EXPECT_FALSE(Presses(SDL_SCANCODE_J, "Fire1"));
}

// The sticks' rows: a press on the stick moves walking to the other stick (turning takes the
// first), one on the second slot flips it; the rows, the help and RESTORE DEFAULTS agree.
TEST_F(ControlsTest, TheSticksRowsSwapAndInvertTheSticks) {
    ASSERT_TRUE(World().LoadSceneNow("Menu"));
    Run(0.5f);
    OpenControls("Screens/PanelMain/Settings");
    auto caption = [this](const std::string& slot) {
        return Hud(std::string(ROWS) + slot + "/Caption")->GetComponent<ink::Text>()->GetText();
    };
    EXPECT_EQ(caption("stick.Vertical/Pad0"), "Left Stick");
    EXPECT_EQ(caption("stick.TurnHorizontal/Pad0"), "Right Stick");
    EXPECT_FALSE(IsShown(std::string(ROWS) + "stick.Vertical/Key0")) << "a stick has no keys";
    EXPECT_EQ(caption("TurnHorizontal-/Key0"), "Q") << "turning has keys of its own";

    Tap(std::string(ROWS) + "stick.Vertical/Pad0");
    EXPECT_EQ(caption("stick.Vertical/Pad0"), "Right Stick");
    EXPECT_EQ(caption("stick.TurnHorizontal/Pad0"), "Left Stick");
    EXPECT_EQ(PlayerBindings::Current().Axis("Vertical")->stick, ink::GamepadStick::RightY);
    Tap(std::string(ROWS) + "stick.TurnHorizontal/Pad1");
    EXPECT_EQ(caption("stick.TurnHorizontal/Pad1"), "Inverted");
    EXPECT_TRUE(PlayerBindings::Current().Axis("TurnHorizontal")->invert);
    Presses(SDL_SCANCODE_ESCAPE, "Cancel");
    Tap("Settings/Card/HowToPlay");
    EXPECT_NE(Help().find("Gamepad — move: right stick · turn: left stick"), std::string::npos)
        << Help();
    EXPECT_NE(Help().find("turn: Q or E"), std::string::npos) << Help();
    Presses(SDL_SCANCODE_ESCAPE, "Cancel");

    Tap("Settings/Card/Controls");
    Tap(std::string(CONTROLS) + "Card/Defaults");
    EXPECT_EQ(caption("stick.Vertical/Pad0"), "Left Stick");
    EXPECT_EQ(caption("stick.TurnHorizontal/Pad1"), "Not Inverted");
}

// From the pause panel of a match: the new key works as soon as the match resumes.
TEST_F(ControlsTest, AKeyReboundInAPausedMatchWorksOnResuming) {
    ASSERT_TRUE(runtime->StartSurvival(0));
    Run(0.6f);
    Tap("InGame/Pause");
    ASSERT_TRUE(IsShown("Pause"));
    OpenControls("Pause/Card/Settings");
    Tap(std::string(ROWS) + "Jump/Key0");
    Presses(SDL_SCANCODE_J, "Jump");
    Tap(std::string(CONTROLS) + "Card/Back");
    Tap("Settings/Card/Back");
    ASSERT_FALSE(IsShown("Settings"));
    Tap("Pause/Card/Resume");
    ASSERT_EQ(ink::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Presses(SDL_SCANCODE_J, "Jump"));
    EXPECT_FALSE(Presses(SDL_SCANCODE_SPACE, "Jump"));
}

// Over either pause panel, Esc answers the clash's question with CANCEL and closes nothing else;
// the next Esc closes CONTROLS and the one after the settings, and the match stays throughout.
// Esc taken as the new key raises the question rather than answering it.
TEST_F(ControlsTest, EscOverThePausePanelClosesTheTopWindowOnly) {
    for (const bool survival : {true, false}) {
        SCOPED_TRACE(survival ? "survival" : "level");
        ASSERT_TRUE(survival ? runtime->StartSurvival(0) : runtime->StartLevel(1));
        Run(1.0f);
        const std::string scene = World().ActiveSceneName();
        Tap("InGame/Pause");
        OpenControls("Pause/Card/Settings");
        Tap(std::string(ROWS) + "Jump/Key1");
        Presses(SDL_SCANCODE_ESCAPE, "Cancel");
        EXPECT_NE(Status().find("Escape is already BACK's"), std::string::npos) << Status();
        ASSERT_TRUE(IsShown(std::string(CONTROLS) + "Card/Swap"));

        Presses(SDL_SCANCODE_ESCAPE, "Cancel");
        EXPECT_FALSE(IsShown(std::string(CONTROLS) + "Card/Swap"));
        EXPECT_EQ(Status(), "Nothing changed.");
        EXPECT_TRUE(IsShown(CONTROLS));
        EXPECT_FALSE(Presses(SDL_SCANCODE_ESCAPE, "Jump"));

        EXPECT_FALSE(IsShown(CONTROLS));
        EXPECT_TRUE(IsShown("Settings"));
        Presses(SDL_SCANCODE_ESCAPE, "Cancel");
        EXPECT_FALSE(IsShown("Settings"));
        EXPECT_TRUE(IsShown("Pause"));
        EXPECT_EQ(World().ActiveSceneName(), scene);
    }
}

}  // namespace
