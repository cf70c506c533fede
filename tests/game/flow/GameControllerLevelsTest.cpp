/*
 * Plays whole matches in the levels host on small test content and checks what the player sees and
 * keeps: the panel on show, the unlocked level, the coins and the active scene. A test writes the
 * settings it depends on, opens a level with StartLevel, then brings about a win, a loss or an
 * input through GameModel calls, trigger zones or the scripted key source, and runs frames before
 * it looks at delayed results. GameModel, the settings store, the time scale and the advert
 * service are static state that outlives a scene, so cases in a loop set their own starting values
 * again.
 */
#include "game/flow/CoinRewards.h"
#include "game/flow/GameControllerLevels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchJoystick.h"
#include "game/flow/GameFinishTrigger.h"
#include "game/flow/GameRestartTrigger.h"
#include "game/flow/GameRestartTriggerSurvival.h"
#include "game/flow/SceneLoader.h"
#include "game/services/InterstitialIntegration.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/game/services/RecordingServices.h"

namespace {

// The levels host under tests/game/flow/content: the controller and a HUD of bare panels. Its
// levels are an empty Level1 and Level20 and a Level2 whose one spawn point is never reached.
class GameControllerLevelsTest : public FlowFixture {
protected:
    void SetUp() override {
        // The base goes first because it opens the settings store that the last line here writes
        // to.
        FlowFixture::SetUp();
        ink::RegisterPhysicsTypes(ink::TypeRegistry::Instance());
        // A static flag that the base set-up does not reset, so a value left by the test before
        // would carry over.
        GameModel::GameLevelsShowedAdOnDeath = false;
        ink::Settings::Current().SetInt(std::string(GameModel::LEVEL_UNLOCKED), 1);
    }

    // Opens the host on `level` and plays `seconds` of it.
    void StartLevel(int level, float seconds = 0.5f) {
        // Set before the load, which is told only the host's name and so learns the level from
        // here.
        GameModel::LevelIndex = level;
        // Levels without content of their own here play as empty ones.
        ink::Log::SetQuiet(true);
        ASSERT_TRUE(world.LoadSceneNow("LevelsHost"))
            << (loader.LastError() ? loader.LastError()->Text() : "");
        // The default half second gets the level going and stays far from the win an empty level
        // gets at seven seconds.
        Run(seconds);
        ink::Log::SetQuiet(false);
    }
    // Looked up anew on each call: loading a scene replaces the controller, so a pointer kept
    // across StartLevel would point at a destroyed one.
    GameControllerLevels* Levels() const { return world.FindObjectOfType<GameControllerLevels>(); }
    // The panel on show: "Game", "Pause", "GameOver", "Win", "Complete", none ("") or "several".
    std::string Shown() const {
        std::string shown;
        for (const char* panel : {"Game", "Pause", "GameOver", "Win", "Complete"}) {
            if (world.Find("Canvas")->Find(panel)->ActiveSelf()) {
                // A second active panel turns the answer into "several" and a third leaves it so.
                // Game and Win together give "several", which means a match with one name also
                // proves the other four hidden.
                shown = shown.empty() ? panel : "several";
            }
        }
        return shown;
    }
    // Colliders that walk into a zone: an enemy's, then the player's.
    std::pair<ink::Collider*, ink::Collider*> EnemyAndPlayerBodies() {
        ink::Entity* enemy = world.CreateEntity("Enemy");
        // The tag is what tells the two bodies apart, as both are otherwise a bare entity with a
        // box. Tests hand the boxes straight to OnTriggerEnter, so no physics contact has to
        // happen.
        enemy->SetTag("Enemy");
        ink::Entity* player = world.CreateEntity("Player");
        player->SetTag("Player");
        world.BeginBatch();
        ink::BoxCollider* enemyBody = enemy->AddComponent<ink::BoxCollider>();
        ink::BoxCollider* playerBody = player->AddComponent<ink::BoxCollider>();
        world.EndBatch();
        return {enemyBody, playerBody};
    }
    // What the store holds: the model reads an out-of-range value as the nearest level.
    int Unlocked() const {
        return ink::Settings::Current().GetInt(std::string(GameModel::LEVEL_UNLOCKED), 1);
    }
};

TEST_F(GameControllerLevelsTest, ALevelWithNothingToClearIsWonSevenSecondsIn) {
    // 6.9 s and then 0.3 s more bracket the win at 7 s: five seconds before an empty level may
    // count as cleared, plus the two seconds by which the win is asked for ahead.
    StartLevel(1, 6.9f);
    EXPECT_FALSE(Levels()->IsWon());
    EXPECT_EQ(Shown(), "Game");
    Run(0.3f);
    EXPECT_TRUE(Levels()->IsWon());
    EXPECT_EQ(Shown(), "Win");
    EXPECT_FALSE(world.Find("Canvas")->Find("Banner")->ActiveSelf());
    EXPECT_EQ(ink::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Unlocked(), 2);
}

TEST_F(GameControllerLevelsTest, ASpawnPointStillStandingKeepsTheLevelFromBeingCleared) {
    // Twenty seconds is far beyond the seven after which an empty level is won, so the missing win
    // is due to the spawn point, the one entry left in the enemy list.
    StartLevel(2, 20.0f);
    EXPECT_FALSE(Levels()->IsWon());
    EXPECT_EQ(GameModel::EnemiesList->size(), 1u);
}

struct UnlockCase {
    int level;
    int unlockedBefore;
    int unlockedAfter;
    const char* panel;
};

TEST_F(GameControllerLevelsTest, AWinUnlocksTheNextLevelOnlyUpwardAndNeverPastTheLast) {
    // The store ends at the larger of its old value and the level plus one: level 5 lifts 3 to 6
    // but leaves 9 alone, and 19 gives 20. The out-of-range 25 is not pulled down. Level 20 has no
    // next level, so its win writes nothing, and a stored 4 stays 4.
    for (const UnlockCase& c :
         {UnlockCase{5, 3, 6, "Win"}, UnlockCase{5, 9, 9, "Win"}, UnlockCase{19, 19, 20, "Win"},
          UnlockCase{12, 25, 25, "Win"}, UnlockCase{20, 20, 20, "Complete"},
          UnlockCase{20, 4, 4, "Complete"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", unlocked " +
                     std::to_string(c.unlockedBefore));
        ink::Settings::Current().SetInt(std::string(GameModel::LEVEL_UNLOCKED), c.unlockedBefore);
        StartLevel(c.level);
        // What a finish zone does when the player walks in.
        GameModel::OnGameWinInvoke();
        Run(0.1f);
        EXPECT_EQ(Unlocked(), c.unlockedAfter);
        EXPECT_EQ(Shown(), c.panel);
    }
}

// A level counts as won before in two ways, by a higher unlocked level or by its own mark, so a
// case sets both.
struct WinPayCase {
    const char* what;
    int level;
    int unlocked;
    bool markedWon;
    int paid;
};

TEST_F(GameControllerLevelsTest, AWinPaysItsFirstWinOnceAndALittleForEveryWinAfter) {
    // Level 5 with 9 unlocked pays 10 without a mark, since the unlocking has already gone past
    // it. Unlocking stops at 20, so for the last level the mark alone decides between 500 and 10.
    const WinPayCase cases[] = {
        {"level 1 for the first time", 1, 1, false, 82},
        {"a level below the highest unlocked was won before", 5, 9, false, 10},
        {"a level won and marked", 5, 5, true, 10},
        {"the last level for the first time", 20, 20, false, 500},
        {"the last level again", 20, 20, true, 10},
    };
    for (const WinPayCase& c : cases) {
        SCOPED_TRACE(c.what);
        ink::Settings& store = ink::Settings::Current();
        // From zero, the total after the win equals what this one win paid.
        store.SetInt(std::string(GameModel::COINS), 0);
        store.SetInt(std::string(GameModel::LEVEL_UNLOCKED), c.unlocked);
        // The 0 is written out too, as a win leaves its mark in the store for the cases that
        // follow.
        store.SetInt("LEVEL_WON" + std::to_string(c.level), c.markedWon ? 1 : 0);
        StartLevel(c.level);
        GameModel::OnGameWinInvoke();
        Run(0.1f);
        EXPECT_EQ(GameModel::Coins(), c.paid);
        EXPECT_EQ(GameModel::Match().CoinsEarned, c.paid);
        EXPECT_TRUE(CoinRewards::IsLevelWon(c.level));
    }
    // The last level won a moment ago pays the replay's coins when won again.
    StartLevel(20);
    GameModel::OnGameWinInvoke();
    Run(0.1f);
    // The coins were not reset this time: 10 from the last case of the table and 10 from this win.
    EXPECT_EQ(GameModel::Coins(), 10 + 10);
    // A lost level pays nothing.
    StartLevel(3);
    GameModel::OnGameOverInvoke();
    Run(1.5f);
    EXPECT_EQ(GameModel::Coins(), 20);
    // CoinsEarned belongs to the match and starts over with the level, while the 20 coins in the
    // store stay.
    EXPECT_EQ(GameModel::Match().CoinsEarned, 0);
}

TEST_F(GameControllerLevelsTest, TheFinishZoneWinsForThePlayerOnlyAndOnce) {
    ink::Settings::Current().SetInt(std::string(GameModel::LEVEL_UNLOCKED), 2);
    // Level 2 cannot be won by clearing it, because its spawn point stays, so any win here comes
    // from the zone.
    StartLevel(2);
    ink::Entity* zone = world.CreateEntity("Finish");
    GameFinishTrigger* finish = zone->AddComponent<GameFinishTrigger>();
    const auto [enemyBody, playerBody] = EnemyAndPlayerBodies();

    finish->OnTriggerEnter(*enemyBody);
    EXPECT_FALSE(Levels()->IsWon());
    finish->OnTriggerEnter(*playerBody);
    EXPECT_TRUE(Levels()->IsWon());
    // A second zone, or the same one again: still one win.
    ink::Settings::Current().SetInt(std::string(GameModel::LEVEL_UNLOCKED), 2);
    // The first win raised the store to 3 and it was put back to 2, so a second win would show up
    // as 3 again.
    finish->OnTriggerEnter(*playerBody);
    EXPECT_EQ(Unlocked(), 2);
    EXPECT_EQ(Shown(), "Win");
}

struct ZoneCase {
    const char* what;
    bool level;  // the levels host, else the survival host
    bool lost;   // GameRestartTriggerSurvival, else GameRestartTrigger
};

// The restart zone plays the host scene again; the falling zone ends the match as lost and
// leaves the camera watching from where it was. Neither reacts to anything but the player.
TEST_F(GameControllerLevelsTest, TheRestartAndFallingZonesActForThePlayerOnlyInEitherHost) {
    for (const ZoneCase& c : {ZoneCase{"restart zone in a level", true, false},
                              ZoneCase{"restart zone in survival", false, false},
                              ZoneCase{"falling zone in a level", true, true},
                              ZoneCase{"falling zone in survival", false, true}}) {
        SCOPED_TRACE(c.what);
        if (c.level) {
            StartLevel(2);
        } else {
            StartSurvival(0);
        }
        const std::string host = world.ActiveSceneName();
        ink::Entity* ledge = world.CreateEntity("Ledge");
        // Away from the origin, so that hanging the camera under the ledge would visibly move it
        // if its world position were not kept.
        ledge->GetTransform().SetPosition(glm::vec3(3.0f, 0.0f, 4.0f));
        ink::Entity* zoneObject = world.CreateEntity("Zone");
        zoneObject->SetParent(ledge);
        zoneObject->GetTransform().SetPosition(glm::vec3(3.0f, -6.0f, 4.0f));
        // The two branches give different pointer types, so one is cast to the shared base for the
        // conditional to compile.
        ink::Component* zone = c.lost ? static_cast<ink::Component*>(
                                            zoneObject->AddComponent<GameRestartTriggerSurvival>())
                                      : zoneObject->AddComponent<GameRestartTrigger>();
        ink::TouchJoystick* stick = world.CreateEntity("Stick")->AddComponent<ink::TouchJoystick>();
        const auto [enemyBody, playerBody] = EnemyAndPlayerBodies();
        ink::Entity& camera = ink::Camera::Main()->GetEntity();
        const glm::vec3 seenFrom = camera.GetTransform().Position();
        ink::Entity* cameraParent = camera.Parent();
        // A handle turns false once its entity is destroyed, which is how a reload of the host
        // shows even though the new scene has a controller of the same name.
        const ink::Handle<ink::Entity> controller(world.Find("GameController"));

        zone->OnTriggerEnter(*enemyBody);
        // Longer than the restart (0.7 s below) and the game-over panel (1.2 s below) need, so a
        // delayed reaction to the enemy would have shown by now.
        Run(1.2f);
        EXPECT_TRUE(controller) << "nothing reloaded";
        // The fixture's Panel() asks for just the three panels that both hosts share, so it serves
        // either one.
        EXPECT_EQ(Panel(), "Game");
        EXPECT_EQ(camera.Parent(), cameraParent);
        EXPECT_TRUE(stick->Enabled());

        zone->OnTriggerEnter(*playerBody);
        if (c.lost) {
            // Checked before any frame runs: the camera and the joystick change within the trigger
            // call, while the panel follows later.
            EXPECT_EQ(camera.Parent(), ledge) << "the zone's root, not the zone";
            EXPECT_EQ(camera.GetTransform().Position(), seenFrom);
            EXPECT_FALSE(stick->Enabled());
            Run(1.2f);
            EXPECT_TRUE(controller);
            EXPECT_EQ(Panel(), "GameOver");
        } else {
            ink::Log::SetQuiet(true);
            Run(0.7f);
            ink::Log::SetQuiet(false);
            EXPECT_FALSE(controller) << "the host scene was loaded again";
            EXPECT_EQ(world.ActiveSceneName(), host);
            EXPECT_EQ(Panel(), "Game");
        }
    }
}

TEST_F(GameControllerLevelsTest, AClearedLevelWinAlreadyOnItsWayWhenThePlayerDiesStillWins) {
    struct Case {
        float diesAt;
        bool won;
    };
    // Past the five seconds the cleared-level win is asked for every frame, two seconds ahead;
    // before them nothing is on its way and a death stays a death.
    for (const Case& c : {Case{5.5f, true}, Case{3.0f, false}}) {
        SCOPED_TRACE(c.diesAt);
        ink::Settings::Current().SetInt(std::string(GameModel::LEVEL_UNLOCKED), 1);
        // Dying at 5.5 s, the player sees GameOver at 6.6 s, since the win asked for from 5 s on
        // lands at 7 s. By 8.6 s it has replaced the loss, and IsOver is false again.
        StartLevel(1, c.diesAt);
        GameModel::OnGameOverInvoke();
        Run(1.1f);
        EXPECT_EQ(Shown(), "GameOver");
        Run(2.0f);
        EXPECT_EQ(Levels()->IsWon(), c.won);
        EXPECT_EQ(Levels()->IsOver(), !c.won);
        EXPECT_EQ(Shown(), c.won ? "Win" : "GameOver");
        EXPECT_EQ(Unlocked(), c.won ? 2 : 1);
    }
}

TEST_F(GameControllerLevelsTest, AWonLevelIsNotLostAfterwards) {
    StartLevel(1);
    GameModel::OnGameWinInvoke();
    // Called with no frame in between, then given 1.5 s, more than a game-over panel takes to
    // appear, so a loss that was merely delayed would be caught.
    GameModel::OnGameOverInvoke();
    Run(1.5f);
    EXPECT_TRUE(Levels()->IsWon());
    EXPECT_EQ(Shown(), "Win");
}

TEST_F(GameControllerLevelsTest, PausingADeadPlayerAndResumingGoesBackToTheGameOverPanel) {
    StartLevel(1);
    GameModel::OnGameOverInvoke();
    Run(1.1f);
    ASSERT_EQ(Shown(), "GameOver");
    // The world runs on after a death, so the back key pauses rather than leaving.
    keys.PressKey(ink::Key::Escape);
    // The key source holds a press back until its next poll and releases it on the poll after, so
    // two frames cover the press and its release.
    Frames(2);
    EXPECT_EQ(Shown(), "Pause");
    keys.PressButton("Submit");
    Frames(2);
    // Resuming returns to the panel of the match's state, not always to Game, and the clock runs
    // again behind it.
    EXPECT_EQ(Shown(), "GameOver");
    EXPECT_EQ(ink::Time::TimeScale(), 1.0f);
}

TEST_F(GameControllerLevelsTest, PausingStopsTheClockAndResumingShowsTheControlsAgain) {
    StartLevel(2, 1.0f);
    keys.PressKey(ink::Key::Escape);
    Frames(2);
    EXPECT_EQ(Shown(), "Pause");
    const float paused = GameModel::TimeSurvived;
    Run(1.0f);
    // Run still plays a second of frames, but the pause keeps them from adding to the survived
    // time.
    EXPECT_FLOAT_EQ(GameModel::TimeSurvived, paused);
    keys.PressButton("Fire1");
    Frames(2);
    EXPECT_EQ(Shown(), "Game");
    Run(1.0f);
    EXPECT_GT(GameModel::TimeSurvived, paused + 0.9f);
}

struct InputCase {
    const char* what;
    std::function<void()> reach;  // brings the match to the state under test
    bool escape;                  // the back key, else a confirm button
    const char* button;
    std::string scene;  // the host scene afterwards
    std::string panel;  // and its panel, when the scene stayed
    // The expected GameModel::LevelIndex, which moves from 2 to 3 only when the win panel is
    // confirmed.
    int level;
};

TEST_F(GameControllerLevelsTest, TheBackAndConfirmInputsFollowThePanelOnShow) {
    auto win = [] { GameModel::OnGameWinInvoke(); };
    // Waits until the game-over panel is up, since the meaning of an input depends on the panel on
    // show. A win needs no wait because its panel comes up within the call.
    auto lose = [this] {
        GameModel::OnGameOverInvoke();
        Run(1.1f);
    };
    // Levels() runs when the case calls this, after StartLevel, and so finds the controller of the
    // level just opened.
    auto pause = [this] { Levels()->OnPauseGame(); };
    auto nothing = [] {};
    for (const InputCase& c : {
             InputCase{"back while playing pauses", nothing, true, "", "LevelsHost", "Pause", 2},
             InputCase{"back while paused leaves", pause, true, "", "Menu", "", 2},
             InputCase{"back on the win panel leaves", win, true, "", "Menu", "", 2},
             InputCase{"back on the game-over panel pauses", lose, true, "", "LevelsHost", "Pause",
                       2},
             InputCase{"fire while playing does nothing here", nothing, false, "Fire1",
                       "LevelsHost", "Game", 2},
             InputCase{"confirm while playing does nothing", nothing, false, "Submit", "LevelsHost",
                       "Game", 2},
             InputCase{"the pad's pause button pauses", nothing, false, "Pause", "LevelsHost",
                       "Pause", 2},
             InputCase{"confirm on the pause panel resumes", pause, false, "Submit", "LevelsHost",
                       "Game", 2},
             InputCase{"confirm on the win panel plays the next level", win, false, "Fire1",
                       "LevelsHost", "Game", 3},
             InputCase{"confirm on the game-over panel restarts", lose, false, "Fire2",
                       "LevelsHost", "Game", 2},
         }) {
        SCOPED_TRACE(c.what);
        StartLevel(2);
        c.reach();
        if (c.escape) {
            keys.PressKey(ink::Key::Escape);
        } else {
            keys.PressButton(c.button);
        }
        ink::Log::SetQuiet(true);
        Run(0.5f);
        ink::Log::SetQuiet(false);
        EXPECT_EQ(world.ActiveSceneName(), c.scene);
        // An empty panel marks the cases that end in the menu, where the host's HUD is gone and
        // Shown() has nothing to look at.
        if (!c.panel.empty()) {
            EXPECT_EQ(Shown(), c.panel);
        }
        EXPECT_EQ(GameModel::LevelIndex, c.level);
    }
}

TEST_F(GameControllerLevelsTest, ConfirmingTheCampaignsEndStartsTheFirstSurvivalLocation) {
    // Any location but the first, so the 0 at the end proves that confirming resets it.
    GameModel::LevelIndexSurvival = 4;
    StartLevel(20);
    GameModel::OnGameWinInvoke();
    ASSERT_EQ(Shown(), "Complete");
    keys.PressButton("Submit");
    Frames(3);
    EXPECT_EQ(world.ActiveSceneName(), "Survival");
    EXPECT_EQ(GameModel::LevelIndexSurvival, 0);
}

TEST_F(GameControllerLevelsTest, TheNextLevelNeverGoesPastTheLast) {
    StartLevel(20);
    ink::Log::SetQuiet(true);
    Levels()->OnNextLevel();
    Frames(2);
    ink::Log::SetQuiet(false);
    // Level 20 is played again rather than a level 21 being asked for.
    EXPECT_EQ(GameModel::LevelIndex, 20);
    EXPECT_EQ(world.ActiveSceneName(), "LevelsHost");
}

TEST_F(GameControllerLevelsTest, ALevelStartsWithAnEnemyListOfItsOwnAlone) {
    // What a restart zone or the enemies gone with the last scene leave behind.
    GameModel::ClearEnemiesStats();
    // An entry left in the list would hold back the win just as the spawn point does in level 2,
    // so a win by 7.3 s shows that the level began with a fresh list.
    GameModel::AddEnemy(ink::Handle<ink::Entity>());
    StartLevel(1, 7.3f);
    EXPECT_TRUE(Levels()->IsWon());
}

TEST_F(GameControllerLevelsTest, AGameOverAdvertSparesTheNextLevelStartItsOwn) {
    // A start uses the flag up when it is set and must not set it when it is clear.
    for (bool shownOnDeath : {true, false}) {
        GameModel::GameLevelsShowedAdOnDeath = shownOnDeath;
        StartLevel(1);
        EXPECT_FALSE(GameModel::GameLevelsShowedAdOnDeath);
    }
}

TEST_F(GameControllerLevelsTest, LoadLevelStartsTheChosenLevelInTheLevelsHost) {
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    GameModel::AddEnemy(ink::Handle<ink::Entity>());
    ink::Log::SetQuiet(true);
    SceneLoader::LoadLevel(7);
    Frames(2);
    ink::Log::SetQuiet(false);
    EXPECT_EQ(GameModel::LevelIndex, 7);
    EXPECT_TRUE(GameModel::EnemiesList->empty());
    // SceneLoader opens the game's own levels scene by name, not the LevelsHost scene that
    // StartLevel uses.
    EXPECT_EQ(world.ActiveSceneName(), "GameLevels");
}

TEST_F(GameControllerLevelsTest, ADeathAdvertSparesTheNextLevelStartItsOwn) {
    auto recording = std::make_unique<RecordingAdverts>();
    // Ownership moves to the advert service on the next line, so this reference is good only until
    // SetCurrent(nullptr) at the end.
    RecordingAdverts& adverts = *recording;
    ink::AdvertService::SetCurrent(std::move(recording));
    InterstitialIntegration::ResetRun();
    ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);

    // Both numbers are running totals after the step, not what the step itself adds.
    struct Step {
        bool dies;  // else the level starts again
        int shows;
        int startsCounted;
    };
    StartLevel(5);
    // The opening start counts 1. The first death shows nothing, the next start counts 2, and the
    // second death shows an advert. The start after that is spared, so the count stays at 2, and
    // the one following is the third counted: it shows the second advert and sets the count back
    // to 0.
    for (const Step& step : {Step{true, 0, 1}, Step{false, 0, 2}, Step{true, 1, 2},
                             Step{false, 1, 2}, Step{false, 2, 0}}) {
        if (step.dies) {
            // If the repeated call counted as well, the first step would already reach two deaths
            // and show an advert.
            GameModel::OnGameOverInvoke();
            GameModel::OnGameOverInvoke();  // a match ends once
            Run(0.1f);
        } else {
            StartLevel(5);
        }
        EXPECT_EQ(adverts.Count("show"), step.shows);
        EXPECT_EQ(InterstitialIntegration::AdCounterGameStart(), step.startsCounted);
    }
    EXPECT_FALSE(GameModel::GameLevelsShowedAdOnDeath);
    ink::AdvertService::SetCurrent(nullptr);
}

}  // namespace
