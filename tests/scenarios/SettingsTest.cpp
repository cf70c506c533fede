#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/Runtime.h"
#include "engine/render/RenderSettings.h"

#include "engine/core/Entity.h"
#include "engine/input/Input.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/OptionControl.h"
#include "game/model/PlayerOptions.h"
#include "tests/scenarios/GameFixture.h"

namespace {

using Option = PlayerOptions::Option;
const std::string CARD = "Settings/Card/";

class SettingsTest : public GameFixture {
protected:
    // Starts a match of either mode, pauses it and opens the settings from the pause panel.
    void OpenSettingsOverThePausePanel(bool survival) {
        ASSERT_TRUE(survival ? runtime->StartSurvival(0) : runtime->StartLevel(1));
        Run(1.0f);
        Tap("InGame/Pause");
        ASSERT_TRUE(IsShown("Pause"));
        Tap("Pause/Card/Settings");
    }
    void OpenSettingsFromTheMenu() {
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        ink::Settings::Current().SetInt("OptionHowToPlaySeen", 1);
        ASSERT_TRUE(World().LoadSceneNow("Menu"));
        Run(1.0f);
        Tap("Screens/PanelMain/Settings");
        ASSERT_TRUE(IsShown("Settings"));
    }
    std::string Text(const std::string& path) {
        ink::Entity* e = Hud(path);
        return e ? e->GetComponent<ink::Text>()->GetText() : "<missing " + path + ">";
    }
    ink::Slider& Slider(const std::string& row) {
        return *Hud(CARD + row + "/Control")->GetComponent<ink::Slider>();
    }
};

struct ShownCase {
    const char* row;
    Option option;
    float value;
    const char* shown;
};

TEST_F(SettingsTest, EverySliderSaysWhatItIsSetToAndRestoreDefaultsPutsAllBack) {
    OpenSettingsFromTheMenu();
    // As a new player has them.
    const ShownCase defaults[] = {
        {"Music", Option::MusicVolume, 0.7f, "70 %"},
        {"Effects", Option::EffectsVolume, 1.0f, "100 %"},
        {"Look", Option::LookSensitivity, 1.0f, "×1.0"},
        {"UiScale", Option::UiScale, 1.0f, "×1.0"},
        {"RenderScale", Option::RenderScale, 1.0f, "100 %"},
        {"Shake", Option::ScreenShake, 1.0f, "100 %"},
        {"Tint", Option::DamageTint, 1.0f, "100 %"},
    };
    for (const ShownCase& c : defaults) {
        EXPECT_EQ(Text(CARD + c.row + "/Value"), c.shown) << c.row;
    }
    EXPECT_EQ(Text(CARD + "WindowSize/Value"), "1280 × 720");
    // The scale the picture is drawn at says so; it is not the window's resolution.
    EXPECT_EQ(Text(CARD + "RenderScale/Label"), "RENDER SCALE");

    // Moved as a finger or the arrows move them: stored at once and shown.
    const ShownCase moved[] = {
        {"Music", Option::MusicVolume, 0.35f, "35 %"},
        {"Look", Option::LookSensitivity, 1.25f, "×1.25"},
        {"UiScale", Option::UiScale, 1.2f, "×1.2"},
        {"RenderScale", Option::RenderScale, 0.75f, "75 %"},
    };
    for (const ShownCase& c : moved) {
        Slider(c.row).SetValue(c.value);
        EXPECT_FLOAT_EQ(PlayerOptions::Get(c.option), c.value) << c.row;
        EXPECT_EQ(Text(CARD + c.row + "/Value"), c.shown) << c.row;
    }
    // The window size steps through common sizes and keeps both sides.
    Slider("WindowSize").SetValue(0.0f);
    EXPECT_EQ(PlayerOptions::Get(Option::WindowWidth), 1024.0f);
    EXPECT_EQ(PlayerOptions::Get(Option::WindowHeight), 768.0f);
    EXPECT_EQ(Text(CARD + "WindowSize/Value"), "1024 × 768");

    Tap(CARD + "Defaults");
    for (const ShownCase& c : defaults) {
        EXPECT_FLOAT_EQ(PlayerOptions::Get(c.option), c.value) << c.row;
        EXPECT_EQ(Text(CARD + c.row + "/Value"), c.shown) << c.row;
        EXPECT_FLOAT_EQ(Slider(c.row).Value(), c.value) << c.row;
    }
    EXPECT_EQ(Text(CARD + "WindowSize/Value"), "1280 × 720");
    EXPECT_EQ(PlayerOptions::Get(Option::HowToPlaySeen), 1.0f) << "the help is not shown again";
    EXPECT_TRUE(IsShown("Settings")) << "the screen stays open on its new values";
}

// ACCESSIBILITY, reached from the settings, sets its options: each holds at once and after a
// restart (the pad's and keys' walk over the page is GamepadTest's).
TEST_F(SettingsTest, TheAccessibilityPageSetsItsOptionsAtOnceAndKeepsThem) {
    const std::string page = "Settings/Accessibility/Card/";
    OpenSettingsFromTheMenu();
    Tap(CARD + "Accessibility");
    ASSERT_TRUE(IsShown("Settings/Accessibility"));
    EXPECT_EQ(Text(page + "TextSize/Value"), "×1.0");
    // The first switch has the focus: the keyboard's Enter or the pad's Start (Submit) turns it
    // on.
    PressButton("Submit");
    EXPECT_TRUE(PlayerOptions::IsOn(Option::ColourBlindSafe));
    Hud(page + "TextSize/Control")->GetComponent<ink::Slider>()->SetValue(1.3f);
    EXPECT_FLOAT_EQ(PlayerOptions::Get(Option::TextSize), 1.3f);
    EXPECT_EQ(Text(page + "TextSize/Value"), "×1.3");
    EXPECT_FLOAT_EQ(ink::Text::UserScale(), 1.3f) << "applied at once";
    EXPECT_FLOAT_EQ(ink::Canvas::UserScale(), 1.0f) << "the buttons keep their size";

    Close();
    Open();
    EXPECT_TRUE(PlayerOptions::IsOn(Option::ColourBlindSafe));
    EXPECT_FLOAT_EQ(ink::Text::UserScale(), 1.3f) << "the next start applies it too";
    OpenSettingsFromTheMenu();
    Tap(CARD + "Defaults");
    EXPECT_FALSE(PlayerOptions::IsOn(Option::ColourBlindSafe));
    EXPECT_FLOAT_EQ(ink::Text::UserScale(), 1.0f);
}

struct PauseCase {
    const char* mode;
    bool survival;
};

// Both modes' pause panels open the settings, and Back or Esc there goes back to the pause
// panel, not out of the match.
TEST_F(SettingsTest, ThePausePanelOfEitherModeOpensTheSettingsAndEscReturnsToIt) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    for (const PauseCase& c : {PauseCase{"survival", true}, PauseCase{"level", false}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_NO_FATAL_FAILURE(OpenSettingsOverThePausePanel(c.survival));
        ASSERT_TRUE(IsShown("Settings"));
        PressKey(ink::Key::Escape);
        EXPECT_FALSE(IsShown("Settings"));
        EXPECT_TRUE(IsShown("Pause"));
        EXPECT_EQ(World().ActiveSceneName(), c.survival ? "Survival" : "GameLevels");
        Tap("Pause/Card/Settings");
        Tap(CARD + "Back");
        EXPECT_FALSE(IsShown("Settings"));
        EXPECT_TRUE(IsShown("Pause"));
    }
}

// A window opened from the settings over either pause panel closes on Esc or the pad's Back,
// and only that window: the settings below it and the match stay.
TEST_F(SettingsTest, EscOnAWindowOverThePausePanelClosesOnlyThatWindow) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
    struct WindowCase {
        const char* button;  // opens the window from the settings
        const char* window;
    };
    const WindowCase windows[] = {{"Controls", "Settings/Controls"},
                                  {"TouchLayout", "Settings/TouchLayout"},
                                  {"HowToPlay", "Settings/HowToPlay"},
                                  {"Accessibility", "Settings/Accessibility"}};
    for (const PauseCase& c : {PauseCase{"survival", true}, PauseCase{"level", false}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_NO_FATAL_FAILURE(OpenSettingsOverThePausePanel(c.survival));
        for (const WindowCase& w : windows) {
            for (const bool key : {true, false}) {
                SCOPED_TRACE(std::string(w.window) + (key ? " Esc" : " Cancel"));
                Tap(CARD + w.button);
                ASSERT_TRUE(IsShown(w.window));
                if (key) {
                    PressKey(ink::Key::Escape);
                } else {
                    PressButton("Cancel");
                }
                EXPECT_FALSE(IsShown(w.window));
                EXPECT_TRUE(IsShown("Settings"));
                EXPECT_TRUE(IsShown("Pause"));
                ASSERT_EQ(World().ActiveSceneName(), c.survival ? "Survival" : "GameLevels");
            }
        }
        PressKey(ink::Key::Escape);
        EXPECT_FALSE(IsShown("Settings"));
        EXPECT_TRUE(IsShown("Pause"));
    }
}

// The window keeps the size it was opened at, whatever the options say, and on a software
// driver the lighter render scale and simple shading are in force as soon as it opens (SDL's
// offscreen window), unless the player chose otherwise before.
TEST(RuntimeWindowTest, OpeningTheWindowKeepsItsSizeAndTheDriversLighterDefaults) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver that the window loads leaves allocations behind when it is unloaded, which
    // the leak checker cannot pin on anyone (the windowed tests turn it off for the same reason);
    // memory errors are still caught, and our own leaks by the headless tests of the same code.
    __lsan::ScopedDisabler driverAllocations;
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    using Option = PlayerOptions::Option;
    for (const std::optional<bool> chosen :
         {std::optional<bool>(), std::optional(false), std::optional(true)}) {
        SCOPED_TRACE(chosen ? (*chosen ? "the player chose simple shading" : "... full shading")
                            : "nothing chosen");
        RuntimeConfig config;
        config.headless = false;
        config.inMemorySettings = true;
        std::string error;
        std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
        ASSERT_TRUE(runtime) << error;
        if (chosen) {
            ASSERT_TRUE(PlayerOptions::Set(Option::SimpleShading, *chosen ? 1.0f : 0.0f));
        }
        ink::Window::Config window;
        window.width = 800;
        window.height = 600;
        if (!runtime->OpenWindow(window, false, error)) {
            GTEST_SKIP() << "no window here: " << error;
        }
        const bool software = runtime->Render().SoftwareDriver();
        EXPECT_EQ(runtime->GameWindow()->Size(), glm::ivec2(800, 600));
        EXPECT_FLOAT_EQ(ink::RenderSettings::RenderScale(), software ? 0.5f : 1.0f);
        EXPECT_EQ(ink::RenderSettings::SimpleShading(), chosen.value_or(software));
    }
}

}  // namespace
