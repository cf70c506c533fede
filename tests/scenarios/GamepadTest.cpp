#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtx/vector_angle.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Runtime.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/InputBindings.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Selectable.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"
#include "game/player/StickmanController.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float SET_UP = 0.6f;  // the match controller starts the match after this
constexpr Sint16 FULL = SDL_JOYSTICK_AXIS_MAX;

// The real game, headless, read through the same SDL device source a windowed run uses, with
// a virtual game controller plugged into SDL: every press travels SDL's own event path.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        GameModel::Player = nullptr;
        GameModel::EnemiesList = nullptr;
        RuntimeConfig config;
        config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
        config.inMemorySettings = true;
        config.seed = 3;
        std::string error;
        runtime = Runtime::Create(config, error);
        ASSERT_TRUE(runtime) << error;
    }
    // The devices are read from here on; the settings they take are the ones stored by then.
    void Connect() {
        std::string error;
        ink::InputBindings bindings;
        ASSERT_TRUE(bindings.LoadContent(error)) << error;
        devices = &runtime->AttachDevices(std::move(bindings));
        Plug();
    }
    void TearDown() override {
        runtime.reset();
        devices = nullptr;
        if (pad) {
            SDL_JoystickClose(pad);
            pad = nullptr;
        }
        SDL_Quit();
    }

    void Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Inkfire test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        padIndex = index;
        pad = SDL_JoystickOpen(index);
        ASSERT_TRUE(pad) << SDL_GetError();
        Frame();  // the device-added event opens it as a game controller
    }
    void Unplug() {
        SDL_JoystickClose(pad);
        pad = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(padIndex), 0) << SDL_GetError();
    }

    // One frame as the windowed loop runs it: SDL's events reach the source, then the world steps.
    void Frame() {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            devices->HandleEvent(event);
        }
        runtime->World().Frame(FRAME);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME) {
            Frame();
        }
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, axis, value), 0) << SDL_GetError();
    }
    void Hold(SDL_GameControllerButton button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0), 0) << SDL_GetError();
    }
    void Press(SDL_GameControllerButton button) {
        Hold(button, true);
        Frame();
        Hold(button, false);
        Frame();
    }

    void StartMatch() {
        if (!devices) {
            Connect();
        }
        ASSERT_TRUE(runtime->StartSurvival(0));
        Run(SET_UP);
        ASSERT_TRUE(GameModel::Player);
    }
    ink::Transform& Player() { return GameModel::Player->GetTransform(); }
    // Degrees the player turns in `seconds` with the right stick at `push` of its travel,
    // positive the way a push to the right turns.
    float TurnWith(float push, float seconds) {
        const glm::vec3 facing = Player().Forward();
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, Sint16(push * FULL));
        Run(seconds);
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        Frame();
        const glm::vec3 now = Player().Forward();
        const float angle = glm::degrees(std::acos(std::clamp(glm::dot(facing, now), -1.0f, 1.0f)));
        return glm::cross(facing, now).y > 0.0f ? angle : -angle;
    }
    bool Paused() { return ink::Time::TimeScale() == 0.0f; }

    std::unique_ptr<Runtime> runtime;
    ink::SdlInputSource* devices = nullptr;
    SDL_Joystick* pad = nullptr;
    int padIndex = -1;
};

TEST_F(GamepadTest, TheLeftStickWalksAndTheRightStickTurns) {
    StartMatch();
    const glm::vec3 start = Player().Position();
    const glm::vec3 facing = Player().Forward();
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -FULL);  // pushed away from the player: forward
    Run(1.0f);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    const glm::vec3 walked = Player().Position() - start;
    EXPECT_GT(glm::dot(glm::vec3(walked.x, 0, walked.z), facing), 2.0f)
        << "walked " << walked.x << ", " << walked.z;

    Axis(SDL_CONTROLLER_AXIS_RIGHTX, FULL);
    Run(0.5f);
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    const float turned =
        glm::degrees(std::acos(std::clamp(glm::dot(facing, Player().Forward()), -1.0f, 1.0f)));
    EXPECT_GT(turned, 30.0f);
}

TEST_F(GamepadTest, AStickRestingInsideItsDeadZoneLeavesThePlayerStill) {
    StartMatch();
    const glm::vec3 start = Player().Position();
    const glm::vec3 facing = Player().Forward();
    Axis(SDL_CONTROLLER_AXIS_LEFTY, Sint16(-0.15f * FULL));  // a worn stick's drift
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, Sint16(0.15f * FULL));
    Run(1.0f);
    EXPECT_LT(glm::length(Player().Position() - start), 0.05f);
    EXPECT_GT(glm::dot(facing, Player().Forward()), 0.9999f);
}

struct ControlCase {
    const char* name;
    std::optional<float> deadZone;     // stored by the player, or the default
    std::optional<float> sensitivity;  // look sensitivity
    bool invert;
    float push;     // of the right stick's travel
    float degrees;  // turned in a quarter second, about; negative: the other way
};

TEST_F(GamepadTest, DeadZoneAndTurningSpeedComeFromTheSettings) {
    // The player's turnSpeed in content is 150 degrees a second: 37.5 in a quarter second.
    using Option = PlayerOptions::Option;
    const ControlCase cases[] = {
        {"the default dead zone swallows a light push", {}, {}, false, 0.15f, 0.0f},
        // Past the dead zone the travel is rescaled: (0.3 - 0.1) / 0.9 of full speed...
        {"a smaller dead zone lets more through", 0.1f, {}, false, 0.3f, 37.5f * 0.2f / 0.9f},
        // ... and (0.3 - 0.2) / 0.8 with the default.
        {"the default dead zone", {}, {}, false, 0.3f, 37.5f * 0.1f / 0.8f},
        {"full push at the default sensitivity", {}, {}, false, 1.0f, 37.5f},
        {"twice the sensitivity turns twice as fast", {}, 2.0f, false, 1.0f, 75.0f},
        {"a stored sensitivity beyond the range is held to it", {}, 50.0f, false, 1.0f, 75.0f},
        {"inverted turning", {}, {}, true, 1.0f, -37.5f},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.deadZone) {
            PlayerOptions::Set(Option::StickDeadZone, *c.deadZone);
        }
        if (c.sensitivity) {
            // Written past the setter's range, as a hand-edited store would hold it.
            ink::Settings::Current().SetFloat(
                std::string(PlayerOptions::SpecOf(Option::LookSensitivity).key), *c.sensitivity);
        }
        PlayerOptions::Set(Option::InvertTurning, c.invert ? 1.0f : 0.0f);
        StartMatch();
        EXPECT_NEAR(TurnWith(c.push, 0.25f), c.degrees, 1.0f);
    }
}

TEST_F(GamepadTest, TheDPadWalksTheMenuAndAStartsTheFocusedLocation) {
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);  // a player past the consent card
    Connect();
    ASSERT_TRUE(runtime->World().LoadSceneNow("Menu"));
    Run(0.2f);
    ink::UISystem& ui = runtime->UI();
    ASSERT_TRUE(ui.Focused()) << "the main panel opens with its first location focused";
    const std::string first = ui.Focused()->GetEntity().Name();
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_TRUE(ui.Focused());
    EXPECT_NE(ui.Focused()->GetEntity().Name(), first);
    Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(ui.Focused()->GetEntity().Name(), first);
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const std::string chosen = ui.Focused()->GetEntity().Name();
    Press(SDL_CONTROLLER_BUTTON_A);
    Run(0.5f);
    const nlohmann::json state = ink::Trace::Snapshot(runtime->World());
    EXPECT_EQ(state["scene"], "Survival");
    EXPECT_EQ("Location" + std::to_string(state.value("location", -1)), chosen);
}

TEST_F(GamepadTest, TheTriggerFiresAndBThrowsAGrenade) {
    StartMatch();
    GameModel::ActiveWeapon = WeaponTypes::Pistol1;  // as if picked up
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, FULL);
    Frame();
    Frame();
    EXPECT_TRUE(GameModel::Player->IsShooting());
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Run(0.2f);
    EXPECT_FALSE(GameModel::Player->IsShooting());

    GameModel::GrenadeCount = 2;
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(GameModel::GrenadeCount, 1);
}

TEST_F(GamepadTest, StartPausesAndResumesTheMatch) {
    StartMatch();
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Paused());
    Run(0.5f);
    EXPECT_TRUE(Paused()) << "the pause lasts until asked to end";
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(Paused());
}

TEST_F(GamepadTest, UnpluggingThePadMidMatchPausesIt) {
    StartMatch();
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -FULL);
    Run(0.3f);
    ASSERT_FALSE(Paused());
    Unplug();
    Frame();
    EXPECT_TRUE(Paused());
    // Nothing the pad held is still held: resuming does not walk off on its own.
    Plug();
    Press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_FALSE(Paused());
    const glm::vec3 resumed = Player().Position();
    Run(0.5f);
    const glm::vec3 moved = Player().Position() - resumed;
    EXPECT_LT(glm::length(glm::vec2(moved.x, moved.z)), 0.05f);
}

}  // namespace
