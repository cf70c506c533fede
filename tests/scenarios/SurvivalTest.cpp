/*
 * Plays survival matches, and a few level matches, through the real runtime and checks what the
 * player sees against the game's state. A test starts a match or the menu, drives it with taps,
 * keys, touches or direct GameModel events, lets game time pass with Run or Frame, then reads the
 * HUD, the GameModel statics, the stored results or the trace snapshot. Set-up takes part of a
 * second, so StartAt runs past it before anything is checked. One test instead launches the built
 * program as a separate process and reads its exit code, output and trace file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/flow/CoinRewards.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"
#include "game/player/StickmanController.h"
#include "game/services/PrivacyBanner.h"
#include "game/ui/HudFormat.h"
#include "game/world/EnemySpawner.h"
#include "tests/scenarios/GameFixture.h"
#include "tests/scenarios/RunInkfire.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The match controller sets up 0.4 s after the host starts and applies the location's
// settings 0.15 s later.
constexpr float SET_UP = 0.6f;
// A player who does nothing at location 0 is down well within this.
constexpr float STANDING_STILL_LIMIT = 120.0f;
// Kills needed for one star at location 0. The division is between integers, so a remainder earns
// nothing: 12 kills give 2 stars, 15 give 3 and 10 give 2.
constexpr int STAR_DIVISOR_LOCATION_0 = 5;

// The real game in a survival match.
class SurvivalTest : public GameFixture {
protected:
    // A failed ASSERT in here returns from this helper only. The calling test is marked as failed
    // but runs on, unless the call is wrapped in ASSERT_NO_FATAL_FAILURE.
    void StartAt(int location) {
        ASSERT_TRUE(runtime->StartSurvival(location));
        Run(SET_UP);
        ASSERT_TRUE(IsShown("InGame"));
    }

    // The menu as a player who has accepted the privacy policy sees it; a new player meets the
    // policy over it first.
    bool OpenMenu() {
        // The agreement has to be stored before the scene loads, since the menu opens with the
        // policy on top when it is absent.
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        return World().LoadSceneNow("Menu");
    }
    // Reads the match state from the same snapshot that the trace uses. "none" stands for a
    // snapshot without an outcome field, which keeps it apart from "playing" and "game over".
    std::string Outcome() {
        const nlohmann::json snapshot = ink::Trace::Snapshot(World());
        return snapshot.value("outcome", std::string("none"));
    }
    // The two hits a player takes once it is nearly dead: the first takes it below 0, the next
    // one kills it.
    void FinishThePlayer() {
        GameModel::SetHealth(-0.1f);
        GameModel::SetHealth(-0.2f);
        Frame();
        ASSERT_EQ(Outcome(), "game over");
    }
    // Raises the kill event directly, with no enemy involved, so a test can set an exact count
    // without fighting. The counter, the stars and the coins all follow from this event.
    static void Kill(int enemies) {
        for (int i = 0; i < enemies; ++i) {
            GameModel::OnKillEnemyInvoke();
        }
    }
    // The end screen appears one second after the game over, so 1.1 s is just past it. Call this
    // right after FinishThePlayer and with the game running, because the delay does not pass while
    // paused.
    void WaitForTheEndScreen() {
        Run(1.1f);
        ASSERT_TRUE(IsShown("GameOver"));
    }
};

// Results already in the store before the match, used to check that a match only ever raises them.
struct StoredCase {
    const char* what;
    int storedStars;
    float storedBest;
};

// Runs the same match over two stored states. With 0 stars and a best of 0, the 2 stars and the
// survived time are both written. With 9 stars and a best of 10000 s, max(2, 9) keeps 9, and no
// match ending within the 120 s limit can beat the time.
TEST_F(SurvivalTest, APlayerWhoStandsStillIsKilledAndTheMatchIsScored) {
    const StoredCase cases[] = {
        {"a first match sets both results", 0, 0.0f},
        {"a weaker match keeps the stored ones", 9, 10000.0f},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameModel::LevelIndexSurvival = 0;
        GameModel::SetStarsSurvivalLevel(0, c.storedStars);
        GameModel::SetHighScore(c.storedBest);
        StartAt(0);
        ink::Handle<EnemySpawner> spawner = World().FindObjectOfType<EnemySpawner>();
        ASSERT_TRUE(spawner);
        // Standing still kills nothing; these kills give the stars something to count.
        Kill(12);

        // Stepping one frame at a time stops the loop on the very frame the match ends, so the end
        // screen's delay can be measured from there. The limit keeps a player who never dies from
        // hanging the test.
        float waited = 0.0f;
        while (Outcome() == "playing" && waited < STANDING_STILL_LIMIT) {
            Frame();
            waited += FRAME;
        }
        ASSERT_EQ(Outcome(), "game over") << "still alive after " << waited << " s";
        EXPECT_LT(GameModel::Health(), 0.0f);
        EXPECT_FALSE(GameModel::Player);
        const nlohmann::json trace = ink::Trace::Snapshot(World());
        EXPECT_EQ(trace["location"], 0);
        EXPECT_EQ(trace["kills"], 12);
        EXPECT_EQ(trace["weapon"], "None");

        // Kept now so that the later checks can show the clock did not move during the 1.1 s up to
        // the end screen.
        const float survived = GameModel::TimeSurvived;
        // 12 / 5 is 2 in integer division.
        const int stars = 12 / STAR_DIVISOR_LOCATION_0;
        EXPECT_EQ(GameModel::SurvivalStarsCurrent, stars);
        EXPECT_EQ(GameModel::GetStarsSurvivalLevel(0), std::max(stars, c.storedStars));
        const bool record = survived > c.storedBest;
        EXPECT_EQ(GameModel::NewHighScore, record);
        EXPECT_FLOAT_EQ(GameModel::HighScore(), record ? survived : c.storedBest);
        EXPECT_FALSE(spawner->Enabled()) << "no enemies after the game over";

        // 0.9 s and then 0.2 s more put one check on each side of the one-second delay.
        Run(0.9f);
        EXPECT_TRUE(IsShown("InGame")) << "the end screen waits a second";
        EXPECT_FALSE(IsShown("GameOver"));
        Run(0.2f);
        EXPECT_TRUE(IsShown("GameOver"));
        EXPECT_FALSE(IsShown("InGame"));
        EXPECT_FLOAT_EQ(GameModel::TimeSurvived, survived) << "the clock stopped at the end";
        EXPECT_EQ(Hud("GameOver/Card/Seconds")->GetComponent<ink::Text>()->GetText(),
                  FormatSeconds(survived) + " Seconds");
        EXPECT_EQ(IsShown("GameOver/Card/Record"), record);
        // The star slots count from 0, so with two stars slot 1 is the last full one and slot 2
        // the first empty one. Comparing with the panel's own StarFull and StarEmpty images keeps
        // actual colour values out of the test.
        EXPECT_EQ(Hud("GameOver/Card/Now/1")->GetComponent<ink::Image>()->Color(),
                  Hud("GameOver/Card/StarFull")->GetComponent<ink::Image>()->Color())
            << "this match's two stars";
        EXPECT_EQ(Hud("GameOver/Card/Now/2")->GetComponent<ink::Image>()->Color(),
                  Hud("GameOver/Card/StarEmpty")->GetComponent<ink::Image>()->Color());
    }
}

// The consent line is a reminder at the start of a match, in both hosts, not a strip over the
// whole match.
TEST_F(SurvivalTest, ThePrivacyLineShowsBrieflyAtTheStartOfAMatch) {
    // The agreement is not set in this test, which is why the line reads "privacy not agreed".
    // Both kinds of match are started directly, without passing through the menu.
    for (const bool survival : {true, false}) {
        SCOPED_TRACE(survival ? "survival" : "level");
        ASSERT_TRUE(survival ? runtime->StartSurvival(0) : runtime->StartLevel(1));
        Run(SET_UP);
        ASSERT_TRUE(IsShown("Banner"));
        EXPECT_EQ(Hud("Banner/Label")->GetComponent<ink::Text>()->GetText(),
                  "No adverts or analytics: privacy not agreed");
        // Part of the line's time has already gone by during set-up, so its full default length
        // from here is enough to see it disappear.
        Run(PrivacyBanner::DEFAULT_SECONDS);
        EXPECT_FALSE(IsShown("Banner"));
        Run(1.0f);
        EXPECT_FALSE(IsShown("Banner")) << "it does not come back";
    }
}

// Checks two separate things that must stop during a pause: the survival clock, and the delay
// between the game over and the end screen.
TEST_F(SurvivalTest, PauseHoldsTheClockAndTheEndScreen) {
    StartAt(0);
    Run(1.0f);
    Tap("InGame/Pause");
    ASSERT_TRUE(IsShown("Pause"));
    EXPECT_FALSE(IsShown("InGame"));
    const float paused = GameModel::TimeSurvived;
    Run(2.0f);
    EXPECT_FLOAT_EQ(GameModel::TimeSurvived, paused);
    Tap("Pause/Card/Resume");
    ASSERT_TRUE(IsShown("InGame"));
    Run(0.5f);
    // The extra FRAME and the tolerance of three frames leave room for the frames that go by
    // around the tap on Resume.
    EXPECT_NEAR(GameModel::TimeSurvived, paused + 0.5f + FRAME, 3 * FRAME);

    // The pause comes right after the game over, so hardly any of the one-second delay has been
    // used. Three paused seconds must not count towards it: 0.8 s after resuming is still too
    // early, and 1.1 s is past it.
    FinishThePlayer();
    Tap("InGame/Pause");
    Run(3.0f);
    EXPECT_TRUE(IsShown("Pause"));
    EXPECT_FALSE(IsShown("GameOver")) << "the end screen waits while paused";
    Tap("Pause/Card/Resume");
    Run(0.8f);
    EXPECT_FALSE(IsShown("GameOver"));
    Run(0.3f);
    EXPECT_TRUE(IsShown("GameOver"));
}

TEST_F(SurvivalTest, ThePausePanelOpensOnResumeSoTheFirstEnterResumes) {
    StartAt(0);
    Tap("InGame/Pause");
    ASSERT_TRUE(IsShown("Pause"));
    // Submit is pressed without moving the focus first, so the match resumes only if the panel
    // opened with Resume focused. The press and the release each get a frame of their own.
    source.next.ButtonDown("Submit");
    Frame();
    source.next.ButtonUp("Submit");
    Frame();
    EXPECT_TRUE(IsShown("InGame"));
    EXPECT_EQ(ink::Time::TimeScale(), 1.0f);
}

// A timeline runs on real time, so the tap that resumes comes although the game clock stands.
TEST_F(SurvivalTest, AnInputScriptPausesAndResumesTheMatch) {
    StartAt(0);
    const glm::vec2 screen(ink::Input::ScreenWidth(), ink::Input::ScreenHeight());
    // Turns an element's centre from pixels into fractions of the screen, written as "x y", which
    // is the form the script's touch lines take.
    auto at = [&](const char* path) {
        const glm::vec2 p = ink::UIRect::RectOf(*Hud(path)).Centre() / screen;
        return std::to_string(p.x) + " " + std::to_string(p.y);
    };
    // The resume button's place is known only once the panel has been laid out.
    Tap("InGame/Pause");
    const std::string resume = at("Pause/Card/Resume");
    Tap("Pause/Card/Resume");
    const std::string pause = at("InGame/Pause");

    // Script times are absolute, so each line is offset from the unscaled time at this moment. The
    // unscaled clock is the one that keeps running during the pause.
    const double now = World().Time().unscaledTime;
    auto line = [&](double after, const std::string& what) {
        return std::to_string(now + after) + " " + what + "\n";
    };
    ink::ScriptedInputSource script;
    std::string error;
    // Two short taps of 0.05 s each: Pause at 0.5 s and Resume at 2.5 s. The match is therefore
    // paused for about 2 s.
    ASSERT_TRUE(script.Parse(line(0.5, "touch 0 begin " + pause) + line(0.55, "touch 0 end") +
                                 line(2.5, "touch 1 begin " + resume) + line(2.55, "touch 1 end"),
                             "pause.txt", error))
        << error;
    // The runtime is handed a pointer to a local, so the source must be removed before this test
    // returns. Keep the checks up to RemoveSource as EXPECT: a failing ASSERT would return early
    // and leave that pointer behind.
    runtime->Input().AddSource(&script);
    const float before = GameModel::TimeSurvived;
    // 1.5 s in lies between the two taps, so the pause panel must be up. The next 2 s run past the
    // second tap, for 3.5 s in all.
    Run(1.5f);
    EXPECT_TRUE(IsShown("Pause"));
    Run(2.0f);
    runtime->Input().RemoveSource(&script);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(IsShown("InGame"));
    // 3.5 s went by, about 2 of them paused.
    EXPECT_NEAR(GameModel::TimeSurvived - before, 1.5f, 4 * FRAME);
}

TEST_F(SurvivalTest, TheHudPopsTheKillCounterAndShowsTheGrenadesLeft) {
    StartAt(0);
    EXPECT_FALSE(IsShown("InGame/Grenade"));
    EXPECT_FALSE(IsShown("InGame/Fire"));
    EXPECT_FALSE(IsShown("InGame/AmmoBar"));
    // Setting the count alone tells nobody. The event that follows makes the HUD show the button
    // and its number, and it does so at once, without a frame in between.
    GameModel::GrenadeCount = 2;
    GameModel::OnGrenadeCountChangedInvoke();
    EXPECT_TRUE(IsShown("InGame/Grenade"));
    EXPECT_EQ(Hud("InGame/Grenade/Count")->GetComponent<ink::Text>()->GetText(), "X2");

    ink::Entity* kills = Hud("InGame/KillsPanel/Kills");
    const float normalSize = kills->GetComponent<ink::Text>()->FontSize();
    GameModel::OnKillEnemyInvoke();
    EXPECT_EQ(kills->GetComponent<ink::Text>()->GetText(), "1");
    // 0.1 s lands inside the pop, when the text is over 1.3 times its normal size. By 0.6 s the
    // animator is back in Normal and the size must be exactly what it was.
    Run(0.1f);
    EXPECT_EQ(kills->GetComponent<ink::Animator>()->CurrentState(), "UISurvivalKillanim");
    EXPECT_GT(kills->GetComponent<ink::Text>()->FontSize(), normalSize * 1.3f);
    Run(0.5f);
    EXPECT_EQ(kills->GetComponent<ink::Animator>()->CurrentState(), "Normal");
    EXPECT_FLOAT_EQ(kills->GetComponent<ink::Text>()->FontSize(), normalSize);
}

// Heading around the vertical axis in degrees: 0 when facing +z, 90 when facing +x. The value
// jumps between 180 and -180, so compare two headings through std::remainder with 360. Turning
// from 170 to -150 gives -320, which it folds back to 40.
float Yaw(const ink::Entity& e) {
    const glm::vec3 f = e.GetTransform().Forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(SurvivalTest, TheLeftHalfTurnsByDragWhileTheOtherThumbHoldsFireAndTheStickWalks) {
    StartAt(0);
    Run(1.0f);
    // The weapon and its ammunition are set before the event that announces the pickup. The large
    // amount keeps the gun from running dry while the fire button is held.
    GameModel::ActiveWeapon = WeaponTypes::MachineGun;
    GameModel::Ammo = 1000.0f;
    GameModel::CollectWeaponInvoke(WeaponTypes::MachineGun);
    ink::Entity* player = World().Find("Player");
    ASSERT_TRUE(player);
    ASSERT_TRUE(IsShown("InGame/Fire"));

    // The fire thumb goes down first, so it is the first touch the turning drag could follow.
    const glm::vec2 screen(ink::Input::ScreenWidth(), ink::Input::ScreenHeight());
    // Touch positions are fractions of the screen, so pixel centres are divided by its size. This
    // finger has id 1 and the turning finger id 0, which shows that the order of touching matters
    // here and not the id.
    source.next.TouchBegin(1, ink::UIRect::RectOf(*Hud("InGame/Fire")).Centre() / screen);
    Frame();
    EXPECT_TRUE(GameModel::Player->IsShooting());
    const float before = Yaw(*player);
    source.next.TouchBegin(0, {0.30f, 0.60f});
    Frame();
    source.next.TouchMove(0, {0.35f, 0.60f});
    Frame();
    source.next.TouchMove(0, {0.40f, 0.60f});
    Frame();
    // A tenth of the screen's width is 40 degrees.
    EXPECT_NEAR(std::remainder(Yaw(*player) - before, 360.0f), 40.0f, 0.5f);
    // Both fingers are lifted before the pointer moves across the left half, so any further turn
    // would come from a drag that was not let go.
    source.next.TouchEnd(0);
    source.next.TouchEnd(1);
    Frame();
    EXPECT_FALSE(GameModel::Player->IsShooting());
    source.next.PointerMove({0.10f, 0.60f});
    Frame();
    EXPECT_NEAR(std::remainder(Yaw(*player) - before, 360.0f), 40.0f, 0.5f)
        << "a released drag turns no more";

    // The stick pushed all the way up walks the stickman the way it faces.
    const glm::vec3 start = player->GetTransform().Position();
    const glm::vec3 facing = player->GetTransform().Forward();
    const ink::ScreenRect stick = ink::UIRect::RectOf(*Hud("InGame/Joystick"));
    source.next.TouchBegin(0, stick.Centre() / screen);
    Frame();
    // max.y is the top edge of the stick's rectangle, so this drags the thumb from the centre
    // straight up, with no sideways part.
    source.next.TouchMove(0, glm::vec2(stick.Centre().x, stick.max.y) / screen);
    Run(0.5f);
    source.next.TouchEnd(0);
    Frame();
    // The dot product measures only the movement along the direction faced at the start, so
    // sliding sideways would not pass as walking.
    EXPECT_GT(glm::dot(player->GetTransform().Position() - start, facing), 1.5f);
}

struct LightingCase {
    int location;
    float farClip;
    bool fog;
};

// The order of the two cases matters. The foggy location comes first, so the second start also
// proves that its fog and its short far clip of 200 do not carry over.
TEST_F(SurvivalTest, ALocationsLightingReachesThePlayersCameraAndTheFog) {
    // Hell lies in medium fog; the park after it clears the fog and the far view again.
    for (const LightingCase& c : {LightingCase{3, 200.0f, true}, LightingCase{0, 1000.0f, false}}) {
        SCOPED_TRACE(c.location);
        StartAt(c.location);
        const ink::Camera* camera = ink::Camera::Main();
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->GetEntity().Parent(), World().Find("Player")) << "the player's own";
        EXPECT_FLOAT_EQ(camera->FarClipPlane(), c.farClip);
        EXPECT_EQ(ink::RenderSettings::Fog(), c.fog);
        if (c.fog) {
            EXPECT_EQ(ink::RenderSettings::GetFogMode(), ink::FogMode::Linear);
            EXPECT_FLOAT_EQ(ink::RenderSettings::FogStartDistance(), 45.0f);
            EXPECT_FLOAT_EQ(ink::RenderSettings::FogEndDistance(), 100.0f);
        }
    }
}

TEST_F(SurvivalTest, EscapeGoesToTheMenuWhilePlayingPausedOrOnTheEndScreen) {
    for (const char* moment : {"playing", "paused", "end screen"}) {
        SCOPED_TRACE(moment);
        StartAt(0);
        // The loop variable is a C string, so the comparison goes through std::string to compare
        // the text and not the pointers.
        if (moment == std::string("paused")) {
            Tap("InGame/Pause");
        } else if (moment == std::string("end screen")) {
            FinishThePlayer();
            WaitForTheEndScreen();
        }
        PressKey(ink::Key::Escape);
        EXPECT_EQ(World().ActiveSceneName(), "Menu");
        // The match runs with its location loaded as a further scene, so the whole list is
        // compared: neither may remain beside the menu.
        EXPECT_EQ(World().LoadedSceneNames(), std::vector<std::string>{"Menu"});
    }
}

TEST_F(SurvivalTest, RestartReplaysTheSameLocationAndKeepsTheStoredResults) {
    StartAt(0);
    Run(1.0f);
    Kill(15);
    FinishThePlayer();
    const float best = GameModel::HighScore();
    // The clock starts about 0.4 s into the 1.6 s run so far, so roughly 1.2 s have been survived.
    // 15 kills at 5 a star make the 3 stars checked next.
    ASSERT_GT(best, 1.0f);
    ASSERT_EQ(GameModel::GetStarsSurvivalLevel(0), 3);
    WaitForTheEndScreen();

    Tap("GameOver/Card/Restart");
    EXPECT_EQ(World().ActiveSceneName(), "Survival");
    Run(SET_UP);
    EXPECT_EQ(GameModel::LevelIndexSurvival, 0);
    const std::vector<std::string> scenes = World().LoadedSceneNames();
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "SurvivalLevel0"), scenes.end());
    EXPECT_EQ(Outcome(), "playing");
    EXPECT_TRUE(IsShown("InGame"));
    EXPECT_TRUE(GameModel::Player);
    EXPECT_EQ(GameModel::Health(), 1.0f);
    EXPECT_EQ(GameModel::Kills, 0);
    // Set-up runs for 0.6 s and the clock starts about 0.4 s into it, so a clock that was reset is
    // still below SET_UP, while one carried over from the first match would be past 1 s.
    EXPECT_LT(GameModel::TimeSurvived, SET_UP);
    EXPECT_EQ(GameModel::GetStarsSurvivalLevel(0), 3);
    EXPECT_FLOAT_EQ(GameModel::HighScore(), best);
}

TEST_F(SurvivalTest, TheResultsOutliveTheStoreAndTheMenuShowsThem) {
    StartAt(0);
    Run(2.0f);
    Kill(10);
    FinishThePlayer();
    const float best = GameModel::HighScore();
    ASSERT_GT(best, 2.0f);
    Close();

    // Close and Open act as a restart of the game between the match and the checks that follow.
    Open();
    GameModel::LevelIndexSurvival = 0;
    EXPECT_EQ(GameModel::GetStarsSurvivalLevel(0), 2);
    EXPECT_FLOAT_EQ(GameModel::HighScore(), best);
    ASSERT_TRUE(OpenMenu());
    Frame();
    // Collects one letter per star, F for the colour of StarFull and E for anything else, so a
    // single comparison shows the whole row when it fails. 10 kills earned 2 stars, hence "FFE".
    std::string slots;
    const glm::vec4 full = Hud("StarFull")->GetComponent<ink::Image>()->Color();
    for (const char* star : {"Star0", "Star1", "Star2"}) {
        const ink::Image* image = Hud(std::string("Screens/PanelMain/Locations/Location0/") + star)
                                      ->GetComponent<ink::Image>();
        slots += image->Color() == full ? 'F' : 'E';
    }
    EXPECT_EQ(slots, "FFE");
}

// The settings screen from the menu: a slider moved by the keys changes the option in the store
// and the engine at once; Esc closes it; Esc on the bare menu asks to quit, NO keeps playing and
// YES quits.
TEST_F(SurvivalTest, TheMenuOpensSettingsThatApplyLiveAndAsksBeforeQuitting) {
    ASSERT_TRUE(OpenMenu());
    Frame();
    Tap("Screens/PanelMain/Settings");
    ASSERT_TRUE(IsShown("Settings"));
    const float before = PlayerOptions::Get(PlayerOptions::Option::MusicVolume);
    // The panel opened on its first control, the music slider: Left steps it down.
    source.next.SetAxis("Horizontal", -1.0f);
    Frame();
    source.next.SetAxis("Horizontal", 0.0f);
    Frame();
    const float after = PlayerOptions::Get(PlayerOptions::Option::MusicVolume);
    EXPECT_LT(after, before);
    // The new value is checked in two more places: the audio group that plays the music, and the
    // key in the settings store.
    EXPECT_FLOAT_EQ(ink::Audio::GroupVolume(true), after);
    EXPECT_FLOAT_EQ(ink::Settings::Current().GetFloat("OptionMusicVolume"), after);

    PressKey(ink::Key::Escape);
    EXPECT_FALSE(IsShown("Settings"));
    EXPECT_FALSE(IsShown("QuitPrompt")) << "that Esc belonged to the settings";
    // With the settings closed, this second Esc reaches the menu itself.
    PressKey(ink::Key::Escape);
    ASSERT_TRUE(IsShown("QuitPrompt"));
    Tap("QuitPrompt/Card/No");
    EXPECT_FALSE(IsShown("QuitPrompt"));
    EXPECT_FALSE(ink::Application::QuitRequested());
    Tap("Screens/PanelMain/Quit");
    Tap("QuitPrompt/Card/Yes");
    EXPECT_TRUE(ink::Application::QuitRequested());
    // The quit request is held by Application and not by the fixture, so it is cleared here to
    // keep it from reaching later tests in the same process.
    ink::Application::ResetQuit();
}

TEST_F(SurvivalTest, TheMenuStartsTheLocationItsButtonNamesByTouchOrKeys) {
    GameModel::SetStarsSurvivalLevel(3, 1);  // a star in Hell reveals the last location
    // Covers the first location, Hell, and the last one, which can be tapped only because of the
    // star stored above.
    for (int location : {0, 3, 5}) {
        SCOPED_TRACE(location);
        ASSERT_TRUE(OpenMenu());
        Frame();
        Tap("Screens/PanelMain/Locations/Location" + std::to_string(location));
        EXPECT_EQ(World().ActiveSceneName(), "Survival");
        EXPECT_EQ(GameModel::LevelIndexSurvival, location);
    }

    // Keys only: the menu opens with the first location focused, so Submit starts it.
    ASSERT_TRUE(OpenMenu());
    // Any value other than 0 would do: it makes sure that the 0 found at the end was written by
    // this start.
    GameModel::LevelIndexSurvival = 4;
    Frame();
    PressButton("Submit");
    EXPECT_EQ(World().ActiveSceneName(), "Survival");
    EXPECT_EQ(GameModel::LevelIndexSurvival, 0);
}

// Covers the command line from outside, in a separate process, so only the exit code, the output
// and the trace file can be checked.
TEST_F(SurvivalTest, TheSurvivalFlagStartsThatLocationAndTheTraceFollowsTheMatch) {
    const ink::test::TempFolder folder;
    const fs::path trace = folder.Path() / "trace.jsonl";
    const std::string data = "--data-dir " + (folder.Path() / "data").string();
    for (int location : {0, 4}) {
        SCOPED_TRACE(location);
        const RunResult r =
            RunInkfire("--headless --survival " + std::to_string(location) +
                       " --seconds 3 --seed 7 --trace " + trace.string() + " " + data);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("inkfire: scene Survival, 3.0 s, kills "), std::string::npos)
            << r.output;
        std::ifstream in(trace);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        // Both runs write to the same path, so four lines on the second pass also show that the
        // trace is started afresh and not appended to.
        ASSERT_EQ(lines.size(), 4u);
        const nlohmann::json& second = lines[1];
        EXPECT_EQ(second["scene"], "Survival");
        EXPECT_EQ(second["location"], location);
        // This line is written 2.0 s into the run and the match clock starts after 0.4 s, so about
        // 1.6 s have been survived.
        EXPECT_NEAR(second["survived"].get<double>(), 2.0 - 0.4, 0.05);
        for (const char* field : {"health", "kills", "weapon", "ammo", "grenades", "enemies"}) {
            EXPECT_TRUE(second.contains(field)) << field;
        }
        EXPECT_EQ(second["outcome"], "playing");
    }

    const RunResult menu = RunInkfire("--headless --frames 2 " + data);
    // A new player (a fresh data folder) meets the privacy screen first.
    EXPECT_NE(menu.output.find("inkfire: scene Privacy,"), std::string::npos) << menu.output;
    EXPECT_EQ(menu.output.find("outcome"), std::string::npos) << "no match, no match fields";

    // One above the last location, one below the first, a word, a missing value, and a clash with
    // --scene. Each must end with exit code 2 and a single line of output that names the flag.
    for (const char* bad : {"--survival 6", "--survival -1", "--survival two", "--survival",
                            "--survival 1 --scene Menu"}) {
        const RunResult b = RunInkfire(bad);
        EXPECT_EQ(b.exitCode, 2) << bad;
        EXPECT_EQ(std::count(b.output.begin(), b.output.end(), '\n'), 1) << b.output;
        EXPECT_NE(b.output.find("--survival"), std::string::npos) << b.output;
    }
}

}  // namespace

// What a player sees of the coins a match earns: the end panel's figure, then the menu's
// balance; a won level pays its first win the same way.
TEST_F(SurvivalTest, TheEndPanelsShowTheCoinsEarnedAndTheMenuTheBalance) {
    // Returns a readable marker when the element is absent, so the failure names the path instead
    // of the test dereferencing null.
    auto text = [&](const std::string& path) {
        ink::Entity* e = Hud(path);
        return e ? e->GetComponent<ink::Text>()->GetText() : "<missing " + path + ">";
    };
    StartAt(0);
    Kill(9);
    FinishThePlayer();
    WaitForTheEndScreen();
    EXPECT_EQ(text("GameOver/Card/Coins/Amount"), "+" + std::to_string(9 * CoinRewards::PER_KILL));

    ASSERT_TRUE(runtime->StartLevel(1));
    Run(SET_UP);
    // The win is raised directly as an event. The Win panel is up within 0.1 s, unlike the game
    // over panel with its one-second delay.
    GameModel::OnGameWinInvoke();
    Run(0.1f);
    ASSERT_TRUE(IsShown("Win"));
    EXPECT_EQ(text("Win/Card/Coins/Amount"),
              "+" + std::to_string(CoinRewards::ForLevelWin(1, true)));

    // The balance must equal the sum of both payments, the nine kills and the level's first win,
    // which holds only when the match started from a balance of zero.
    ASSERT_TRUE(OpenMenu());
    Run(0.2f);
    EXPECT_EQ(text("Screens/PanelMain/Coins/Amount"),
              std::to_string(9 * CoinRewards::PER_KILL + CoinRewards::ForLevelWin(1, true)));
}
