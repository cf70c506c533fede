#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtx/vector_angle.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "app/Runtime.h"
#include "engine/core/Entity.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/Selectable.h"
#include "game/flow/ReplayLibrary.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"
#include "game/player/StickmanController.h"
#include "game/services/AskForReviewUI.h"
#include "tests/support/TempFolder.h"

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
        ink::Application::ResetQuit();
        // Every start is a fresh installation, also the ones a test makes in a loop.
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
        RuntimeConfig config;
        config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
        config.dataDir = data.Path().string();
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
        desc.userdata = &rumbles;
        desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
            static_cast<std::vector<std::pair<Uint16, Uint16>>*>(userdata)->emplace_back(low, high);
            return 0;
        };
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
        runtime->Frame(FRAME);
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

    // A best run of `place` in the data folder: a few seconds of standing still.
    void KeepBestRun(const std::string& place, const std::string& start = "survival 2",
                     int frames = 120) {
        const std::filesystem::path folder = ReplayLibrary::InDataFolder();
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / ("best-" + place + ".replay"));
        out << "inkfire-replay 1\nseed 4\ncontent " << ink::Resources::ContentVersion()
            << "\nstart " << start << '\n';
        for (int f = 0; f < frames; ++f) {
            out << "frame 0.02 1280 720\n";
        }
    }

    // The menu scene as a player who has accepted the privacy policy sees it, or a new one.
    void OpenMenu(bool accepted = true) {
        ink::Settings::Current().SetInt("AGREED_START_POLICY", accepted ? 1 : 0);
        if (!devices) {
            Connect();
        }
        ASSERT_TRUE(runtime->World().LoadSceneNow("Menu"));
        Run(0.2f);
    }
    ink::Selectable* Focused() { return runtime->UI().Focused(); }
    static std::string PathOf(const ink::Entity* e) {
        std::string path;
        for (; e; e = e->Parent()) {
            path = "/" + e->Name() + path;
        }
        return path;
    }
    std::string FocusedPath() { return Focused() ? PathOf(&Focused()->GetEntity()) : "nothing"; }
    using Screen = std::vector<std::string>;  // the scene paths a screen's widgets are under
    // The focus sits on a shown widget of `screen`.
    bool FocusIn(const Screen& screen) {
        if (!Focused() || !Focused()->GetEntity().ActiveInHierarchy()) {
            return false;
        }
        const std::string at = FocusedPath() + "/";
        return std::any_of(screen.begin(), screen.end(),
                           [&](const std::string& root) { return at.starts_with(root + "/"); });
    }
    static constexpr SDL_GameControllerButton DIRECTIONS[] = {
        SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    // Where each D-pad direction takes the focus from each widget.
    using Moves = std::map<const ink::Selectable*, std::array<ink::Selectable*, 4>>;
    // Everything the D-pad reaches on `screen` from the focus it has now: each widget found is
    // left in every direction once (the focus is put back on it in between, as pressing the way
    // back would). Fails where a move leaves the screen or drops the focus.
    Moves Walk(const Screen& screen) {
        Moves moves;
        if (!FocusIn(screen)) {
            ADD_FAILURE() << screen.front() << " opened with the focus on " << FocusedPath();
            return moves;
        }
        std::deque<ink::Selectable*> next{Focused()};
        moves[Focused()];
        while (!next.empty()) {
            ink::Selectable* from = next.front();
            next.pop_front();
            for (size_t d = 0; d < 4; ++d) {
                from->Focus();
                Press(DIRECTIONS[d]);
                if (!FocusIn(screen)) {
                    ADD_FAILURE() << "from " << PathOf(&from->GetEntity()) << ", "
                                  << SDL_GameControllerGetStringForButton(DIRECTIONS[d])
                                  << " put the focus on " << FocusedPath();
                    return moves;
                }
                moves[from][d] = Focused();
                if (moves.emplace(Focused(), std::array<ink::Selectable*, 4>{}).second) {
                    next.push_back(Focused());
                }
            }
        }
        return moves;
    }
    // Every widget of the screen a player can press and steer to.
    std::vector<const ink::Selectable*> Reachable(const Screen& screen) {
        std::vector<const ink::Selectable*> out;
        for (const std::string& root : screen) {
            const ink::Entity* e = runtime->World().Find(root.substr(1));
            if (!e) {
                ADD_FAILURE() << "no " << root;
                continue;
            }
            for (const ink::Selectable* s : e->GetComponentsInChildren<ink::Selectable>()) {
                if (s->Interactable() && s->Navigable() && s->GetEntity().ActiveInHierarchy()) {
                    out.push_back(s);
                }
            }
        }
        return out;
    }
    // Puts the focus on the button at `path` (a scene path) by the D-pad alone, from wherever
    // it is, and presses A.
    void Choose(const std::string& path) {
        const ink::Entity* target = runtime->World().Find(path.substr(1));
        ASSERT_TRUE(target && target->ActiveInHierarchy()) << path;
        ink::Selectable* start = Focused();
        ASSERT_TRUE(start) << "nothing to steer from";
        const Moves moves = Walk({""});
        // The fewest presses from where the focus was.
        std::map<const ink::Selectable*, std::pair<const ink::Selectable*, size_t>> cameFrom;
        std::deque<const ink::Selectable*> next{start};
        cameFrom[start] = {nullptr, 0};
        const ink::Selectable* found = nullptr;
        while (!next.empty() && !found) {
            const ink::Selectable* at = next.front();
            next.pop_front();
            found = &at->GetEntity() == target ? at : nullptr;
            for (size_t d = 0; d < 4 && moves.count(at); ++d) {
                if (const ink::Selectable* to = moves.at(at)[d]; to && !cameFrom.count(to)) {
                    cameFrom[to] = {at, d};
                    next.push_back(to);
                }
            }
        }
        ASSERT_TRUE(found) << "the D-pad does not lead to " << path;
        std::vector<size_t> presses;
        for (const ink::Selectable* at = found; cameFrom.at(at).first; at = cameFrom.at(at).first) {
            presses.insert(presses.begin(), cameFrom.at(at).second);
        }
        start->Focus();
        for (size_t d : presses) {
            Press(DIRECTIONS[d]);
        }
        ASSERT_EQ(FocusedPath(), path);
        Press(SDL_CONTROLLER_BUTTON_A);
    }

    ink::test::TempFolder data;
    std::unique_ptr<Runtime> runtime;
    ink::SdlInputSource* devices = nullptr;
    SDL_Joystick* pad = nullptr;
    int padIndex = -1;
    std::vector<std::pair<Uint16, Uint16>> rumbles;  // what the pad was asked to shake
};

// A hit on the player shakes the pad in their hands; nothing else does.
TEST_F(GamepadTest, AHitOnThePlayerRumblesThePad) {
    StartMatch();
    Run(0.5f);
    EXPECT_TRUE(rumbles.empty());
    GameModel::OnGetDamageInvoke();
    Frame();
    ASSERT_FALSE(rumbles.empty());
    EXPECT_GT(rumbles.front().first, 0);
    EXPECT_GT(rumbles.front().second, 0);
}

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
                std::string(PlayerOptions::RangeOf(Option::LookSensitivity).key), *c.sensitivity);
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

const std::string MAIN = "/Canvas/Screens/PanelMain";
const std::string STORE = "/Canvas/Screens/PanelStore";

struct PanelWalk {
    const char* name;
    std::function<void()> open;  // from the main panel
    std::vector<std::string> screen;
    std::vector<std::string> backTo;  // where B leaves the focus
};

TEST_F(GamepadTest, TheDPadWalksEveryPanelAPressesAndBGoesBack) {
    const std::vector<std::string> mainScreen = {MAIN, "/Canvas/Screens/PanelMain/UIPromotions",
                                                 "/PrivacyPolicy/Back"};
    const PanelWalk cases[] = {
        {"main panel", [] {}, mainScreen, {"/Canvas/QuitPrompt"}},
        {"quit question",
         [this] { Press(SDL_CONTROLLER_BUTTON_B); },
         {"/Canvas/QuitPrompt"},
         mainScreen},
        {"levels",
         [this] { Choose(MAIN + "/Levels"); },
         {"/Canvas/Screens/PanelLevels"},
         mainScreen},
        {"store: colours and hats", [this] { Choose(MAIN + "/Customise"); }, {STORE}, mainScreen},
        {"coin packs",
         [this] {
             Choose(MAIN + "/Customise");
             Choose(STORE + "/Coins/More");
         },
         {"/Canvas/CoinPacks/Visuals"},
         {STORE}},
        {"not enough coins",
         [this] {
             Choose(MAIN + "/Customise");
             Choose(STORE + "/Hat/Previous");  // the propeller cap, far too dear
             Choose(STORE + "/Hat/HatBuy");
         },
         {"/Canvas/Notification/Visuals"},
         {STORE}},
        {"custom match",
         [this] { Choose(MAIN + "/CustomMatch"); },
         {"/Canvas/Screens/PanelCreateGame"},
         mainScreen},
        {"settings", [this] { Choose(MAIN + "/Settings"); }, {"/Canvas/Settings"}, mainScreen},
        {"help",
         [this] {
             Choose(MAIN + "/Settings");
             Choose("/Canvas/Settings/Card/HowToPlay");
         },
         {"/Canvas/Settings/HowToPlay"},
         {"/Canvas/Settings"}},
        {"accessibility",
         [this] {
             Choose(MAIN + "/Settings");
             Choose("/Canvas/Settings/Card/Accessibility");
         },
         {"/Canvas/Settings/Accessibility"},
         {"/Canvas/Settings"}},
        {"privacy settings",
         [this] { Choose("/PrivacyPolicy/Back/Banner"); },
         {"/PrivacyPolicy/Front/Window"},
         mainScreen},
        {"privacy consent of a new player",
         [this] { OpenMenu(false); },
         {"/PrivacyPolicy/Front/StartPolicy"},
         {"/PrivacyPolicy/Front/StartPolicy"}},
    };
    for (const PanelWalk& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameModel::SetStarsSurvivalLevel(0, 1);  // opens the custom match
        KeepBestRun("survival-2");               // shows a "Watch best run"
        OpenMenu();
        c.open();
        if (HasFatalFailure()) {
            return;
        }
        const Moves walked = Walk(c.screen);
        for (const ink::Selectable* s : Reachable(c.screen)) {
            EXPECT_EQ(walked.count(s), 1u) << "the D-pad never reaches " << PathOf(&s->GetEntity());
        }
        Press(SDL_CONTROLLER_BUTTON_B);
        EXPECT_TRUE(FocusIn(c.backTo)) << "B left the focus on " << FocusedPath();
        EXPECT_TRUE(runtime->UI().FocusVisible());
        EXPECT_FALSE(ink::Application::QuitRequested()) << "B never quits without asking";
    }
}

TEST_F(GamepadTest, AOnWatchBestRunPlaysItAndBLeavesItForTheButton) {
    const std::string watch = MAIN + "/Locations/Location2/Watch";
    KeepBestRun("survival-2", "survival 2", 600);
    OpenMenu();
    Choose(watch);
    Frame();
    ASSERT_EQ(runtime->World().ActiveSceneName(), "Survival");
    Run(1.0f);
    ASSERT_EQ(runtime->World().ActiveSceneName(), "Survival") << "ten seconds to watch";
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -FULL);  // the watcher's stick stays out of the run
    Run(0.5f);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    ASSERT_TRUE(GameModel::Player);
    EXPECT_EQ(ink::Input::GetAxis("Vertical"), 0.0f);
    Press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(runtime->World().ActiveSceneName(), "Menu");
    EXPECT_EQ(FocusedPath(), watch);
    // The pad is the player's again.
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_NE(FocusedPath(), watch);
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

TEST_F(GamepadTest, StartPausesAndResumesTheMatchInEitherMode) {
    for (const bool level : {false, true}) {
        SCOPED_TRACE(level ? "level" : "survival");
        if (level) {
            ASSERT_TRUE(runtime->StartLevel(1));
            Run(SET_UP);
        } else {
            StartMatch();
        }
        Press(SDL_CONTROLLER_BUTTON_START);
        EXPECT_TRUE(Paused());
        Run(0.5f);
        EXPECT_TRUE(Paused()) << "the pause lasts until asked to end";
        Press(SDL_CONTROLLER_BUTTON_START);
        EXPECT_FALSE(Paused());
    }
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

struct DialogCase {
    const char* name;
    bool accepted;               // the start policy, before the menu opens
    std::function<void()> open;  // from the main panel
    std::string dialog;          // shown once it opens, gone once it is answered
    std::string focus;           // where the focus is when it opens
};

// A dialog opens on its main answer each time it is shown, so the first Start answers it
// rather than only showing the focus ring.
TEST_F(GamepadTest, EveryDialogOpensOnItsMainAnswerSoTheFirstStartAnswersIt) {
    const std::string front = "/PrivacyPolicy/Front";
    auto privacyWindow = [this] { Choose("/PrivacyPolicy/Back/Banner"); };
    const DialogCase cases[] = {
        {"quit question", true, [this] { Press(SDL_CONTROLLER_BUTTON_B); }, "/Canvas/QuitPrompt",
         "/Canvas/QuitPrompt/Card/No"},
        {"privacy window", true, privacyWindow, front + "/Window", front + "/Window/Close"},
        {"privacy window, the second time", true,
         [&] {
             privacyWindow();
             Press(SDL_CONTROLLER_BUTTON_START);
             privacyWindow();
         },
         front + "/Window", front + "/Window/Close"},
        {"withdrawing consent", true,
         [&] {
             privacyWindow();
             Choose(front + "/Window/MainText/Withdraw");
         },
         front + "/WithdrawDialog", front + "/WithdrawDialog/Cancel"},
        {"the policy, from the privacy window", true,
         [&] {
             privacyWindow();
             Choose(front + "/Window/MainText/Policy");
         },
         front + "/PolicyText", front + "/PolicyText/Back"},
        {"the policy, before agreeing", false, [&] { Choose(front + "/StartPolicy/ReadPolicy"); },
         front + "/PolicyText", front + "/PolicyText/Back"},
        {"how to play, on a first run", true,
         [this] {
             // The help opens by itself only in a window; the main panel focuses its own
             // first button as the help comes up over it.
             ink::Application::SetHasWindow(true);
             ASSERT_TRUE(runtime->World().LoadSceneNow("Menu"));
             Run(0.2f);
             ink::Application::SetHasWindow(false);
         },
         "/Canvas/HowToPlay", "/Canvas/HowToPlay/Card/GotIt"},
        {"the review prompt", true,
         [] { ink::World::Current().FindObjectOfType<AskForReviewUI>()->OpenWindow(); },
         "/UIReviewPrompt/Window", "/UIReviewPrompt/Window/Rate"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OpenMenu(c.accepted);
        c.open();
        Frame();
        if (HasFatalFailure()) {
            return;
        }
        const ink::Entity* dialog = runtime->World().Find(c.dialog.substr(1));
        ASSERT_TRUE(dialog && dialog->ActiveInHierarchy()) << c.dialog << " did not open";
        EXPECT_EQ(FocusedPath(), c.focus);
        Press(SDL_CONTROLLER_BUTTON_START);
        EXPECT_FALSE(dialog->ActiveInHierarchy()) << "the first Start did not answer it";
        EXPECT_FALSE(ink::Application::QuitRequested());
    }
}

}  // namespace
