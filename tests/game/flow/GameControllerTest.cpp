/*
 * Drives a survival match frame by frame and checks its life from set-up through pause, game over
 * and restart to the way back to the menu. The tests move the clock with the fixture's Run and
 * Frames, write to the static GameModel, raise game over by hand, then read the shown panel, the
 * entities and the settings store. Kills and time have to be set after StartSurvival, because the
 * match set-up clears them. GameModel and the current settings outlive a single match, so the
 * tests first store the values they depend on.
 */
#include "game/flow/CoinRewards.h"
#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "game/world/EnemySpawner.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using GameControllerTest = FlowFixture;

struct StarCase {
    int location;
    int kills;
    int stars;
};

// Stars are the kills divided by a cost that depends on the location, rounded down. At location 0
// a star costs 5 kills, so 14 give 2, 15 give 3 and 600 give 120. At location 2 each kill is a
// star, while at location 5 it takes more than 13 kills to earn the first.
TEST(GameControllerStars, KillsPerStarFollowTheLocation) {
    for (const StarCase& c :
         {StarCase{0, 0, 0}, StarCase{0, 14, 2}, StarCase{0, 15, 3}, StarCase{1, 8, 2},
          StarCase{2, 0, 0}, StarCase{2, 7, 7}, StarCase{3, 24, 4}, StarCase{4, 9, 2},
          StarCase{5, 27, 1}, StarCase{5, 13, 0}, StarCase{0, 600, 120}}) {
        EXPECT_EQ(GameController::StarsFor(c.location, c.kills), c.stars)
            << "location " << c.location << ", " << c.kills << " kills";
    }
    // The indexes just outside 0 to 5 give no stars, however many kills are passed. Quiet is a
    // global switch of the log, so it is put back right after these two calls.
    ink::Log::SetQuiet(true);
    EXPECT_EQ(GameController::StarsFor(6, 50), 0);
    EXPECT_EQ(GameController::StarsFor(-1, 50), 0);
    ink::Log::SetQuiet(false);
}

TEST_F(GameControllerTest, SetUpResetsTheMatchAndPlacesThePlayerAtAStart) {
    GameModel::Kills = 9;
    GameModel::GrenadeCount = 4;
    GameModel::TimeSurvived = 12.0f;
    GameModel::LevelIndexSurvival = 0;
    // The scene is loaded directly because the moments before the set-up matter here;
    // StartSurvival returns with the set-up already done.
    ASSERT_TRUE(world.LoadSceneNow("Survival"));
    Run(0.3f);
    // Before the set-up the previous match's values stand and no time is counted.
    EXPECT_EQ(GameModel::Kills, 9);
    EXPECT_FLOAT_EQ(GameModel::TimeSurvived, 12.0f);
    EXPECT_EQ(Panel(), "");

    // By now 0.45 s have passed and INIT_DELAY is over, so the reset has happened and less than
    // 0.1 s of the new match is counted.
    Run(0.15f);
    EXPECT_EQ(GameModel::Kills, 0);
    EXPECT_EQ(GameModel::GrenadeCount, 0);
    EXPECT_FLOAT_EQ(GameModel::Health(), 1.0f);
    EXPECT_LT(GameModel::TimeSurvived, 0.1f);
    EXPECT_EQ(Panel(), "Game");

    // Which of the two starts is taken is random, so either is accepted. The cube must follow the
    // choice, one unit below the player: for the start (10, 0.5, 0) it stands at (10, -0.5, 0).
    const glm::vec3 player = world.Find("Player")->GetTransform().Position();
    const bool atStart0 = glm::distance(player, glm::vec3(10, 0.5f, 0)) < 1e-4f;
    const bool atStart1 = glm::distance(player, glm::vec3(-10, 0.5f, 5)) < 1e-4f;
    EXPECT_TRUE(atStart0 || atStart1) << player.x << " " << player.y << " " << player.z;
    const glm::vec3 cube = world.Find("CubeStart")->GetTransform().Position();
    EXPECT_LT(glm::distance(cube, player - glm::vec3(0, 1, 0)), 1e-4f);

    // The location's light is brought up once, all four channels.
    const glm::vec4 light = world.Find("Sun")->GetComponent<ink::Light>()->Color();
    EXPECT_LT(glm::distance(light, glm::vec4(0.75f, 0.6f, 0.3f, 0.9f)), 1e-5f);
    std::vector<ink::Entity*> music;
    for (ink::Entity* root : world.Roots()) {
        if (root->Name() == "Music") {
            music.push_back(root);
        }
    }
    EXPECT_EQ(music.size(), 1u);

    Run(1.0f);
    // The clock counts from the set-up, not from the scene load: of the 1.45 s run so far,
    // INIT_DELAY is taken off. Two frames of slack cover the rounding of each Run to whole frames.
    EXPECT_NEAR(GameModel::TimeSurvived, 0.3f + 0.15f + 1.0f - GameController::INIT_DELAY,
                2 * FRAME);
    // The HUD is told every frame.
    const std::string shown =
        world.Find("Canvas")->Find("Game/Time")->GetComponent<ink::Text>()->GetText();
    // rfind with position 0 can match only at the very start, so this is a prefix test; the time
    // after the line break is left open.
    EXPECT_EQ(shown.rfind("Survived\n", 0), 0u) << shown;
}

TEST_F(GameControllerTest, EveryStartPositionAndHeadingIsUsed) {
    std::set<float> xs;
    std::set<int> yaws;
    // Fixed seeds make the random choices repeatable. Twelve matches must hit both start positions
    // and give at least nine different headings.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        ink::Random::Seed(seed);
        StartSurvival(0);
        const ink::Transform& player = world.Find("Player")->GetTransform();
        xs.insert(player.Position().x);
        // Rounding to whole degrees and taking the remainder makes 359.7 and 0.2 the same heading,
        // so noise around a full turn does not count as variety.
        yaws.insert(static_cast<int>(std::lround(player.EulerAngles().y)) % 360);
    }
    EXPECT_EQ(xs, (std::set<float>{-10.0f, 10.0f}));
    EXPECT_GT(yaws.size(), 8u);
}

struct ScoreCase {
    const char* what;
    int location;
    int kills;
    float time;
    int storedStars;
    float storedBest;
    int currentStars;
    int expectStoredStars;
    float expectBest;
    bool newBest;
};

// Stars and time are judged separately. In "every kill a star" 7 stars replace the stored 3 while
// 50 s leaves the best of 100 s alone; in "fewer stars than the best" the stored 5 stars stay but
// 20 s beats 10 s. A time equal to the best, or 0 s against no best, is no record.
TEST_F(GameControllerTest, GameOverStoresOnlyBetterStarsAndStrictlyBetterTimes) {
    const ScoreCase cases[] = {
        {"first match", 0, 14, 30.0f, 0, 0.0f, 2, 2, 30.0f, true},
        {"a star more at 15 kills", 0, 15, 30.0f, 0, 0.0f, 3, 3, 30.0f, true},
        {"nothing done", 0, 0, 0.0f, 0, 0.0f, 0, 0, 0.0f, false},
        {"every kill a star", 2, 7, 50.0f, 3, 100.0f, 7, 7, 100.0f, false},
        {"fewer stars than the best", 0, 10, 20.0f, 5, 10.0f, 2, 5, 20.0f, true},
        {"equal time is no record", 4, 8, 61.25f, 1, 61.25f, 2, 2, 61.25f, false},
        {"fire wars", 5, 27, 90.0f, 0, 0.0f, 1, 1, 90.0f, true},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an empty store, so a best from the case before cannot decide this one.
        ink::Settings::SetCurrent(ink::Settings::InMemory());
        // The location has to be selected before SetHighScore, which stores under the location
        // selected at the time of the call.
        GameModel::LevelIndexSurvival = c.location;
        GameModel::SetStarsSurvivalLevel(c.location, c.storedStars);
        GameModel::SetHighScore(c.storedBest);
        StartSurvival(c.location);

        GameModel::Kills = c.kills;
        GameModel::TimeSurvived = c.time;
        GameModel::OnGameOverInvoke();
        EXPECT_EQ(GameModel::SurvivalStarsCurrent, c.currentStars);
        EXPECT_EQ(GameModel::GetStarsSurvivalLevel(c.location), c.expectStoredStars);
        EXPECT_FLOAT_EQ(GameModel::HighScore(), c.expectBest);
        EXPECT_EQ(GameModel::NewHighScore, c.newBest);
    }
}

TEST_F(GameControllerTest, GameOverPaysTheKillsIntoTheStoreAtOnceAndOnce) {
    ink::Settings::SetCurrent(ink::Settings::InMemory());
    GameModel::SetCoins(50);
    StartSurvival(0);
    EXPECT_EQ(GameModel::Match().CoinsEarned, 0);
    GameModel::Kills = 12;
    GameModel::OnGameOverInvoke();
    EXPECT_EQ(GameModel::Match().CoinsEarned, 12 * CoinRewards::PER_KILL);
    // No frame has run since game over, and the store itself is read, so the coins must have been
    // written during the event and not at a later scene change.
    EXPECT_EQ(ink::Settings::Current().GetInt("COINS", 0), 50 + 12 * CoinRewards::PER_KILL);
    // A second death in the same match is no second payment.
    GameModel::OnGameOverInvoke();
    EXPECT_EQ(GameModel::Coins(), 50 + 12 * CoinRewards::PER_KILL);

    // The next match starts with nothing earned, and a match without a kill pays nothing.
    StartSurvival(0);
    EXPECT_EQ(GameModel::Match().CoinsEarned, 0);
    GameModel::OnGameOverInvoke();
    EXPECT_EQ(GameModel::Coins(), 50 + 12 * CoinRewards::PER_KILL);
}

TEST_F(GameControllerTest, GameOverStopsTheClockDisablesTheSpawnerAndShowsThePanelASecondLater) {
    StartSurvival(0);
    EnemySpawner* spawner = world.Find("Arena")->GetComponent<EnemySpawner>();
    ASSERT_TRUE(spawner->Enabled());

    GameModel::Kills = 12;
    GameModel::OnGameOverInvoke();
    const float over = ink::Time::Now();
    const float survived = GameModel::TimeSurvived;
    EXPECT_FALSE(spawner->Enabled());
    EXPECT_EQ(GameModel::SurvivalStarsCurrent, 2);

    // The value -1 means not shown yet. If the panel never comes within the 90 frames, the
    // difference below is negative and the check fails.
    float shownAt = -1.0f;
    for (int frame = 0; frame < 90 && shownAt < 0.0f; ++frame) {
        // Stepping one frame at a time pins the moment to within one frame, which is the tolerance
        // used below.
        Frames(1);
        if (Panel() == "GameOver") {
            shownAt = ink::Time::Now();
        }
    }
    EXPECT_NEAR(shownAt - over, GameController::GAME_OVER_UI_DELAY, FRAME + 1e-4f);
    EXPECT_FLOAT_EQ(GameModel::TimeSurvived, survived);

    // A second report of the same death changes nothing.
    GameModel::Kills = 40;
    // With 40 kills location 0 would give 8 stars, so the 2 that stay prove that the second report
    // was not scored.
    GameModel::OnGameOverInvoke();
    Run(1.5f);
    EXPECT_EQ(Panel(), "GameOver");
    EXPECT_EQ(GameModel::SurvivalStarsCurrent, 2);
    EXPECT_EQ(GameModel::GetStarsSurvivalLevel(0), 2);
}

TEST_F(GameControllerTest, PauseHoldsTheClockAndTheEndScreenDelay) {
    StartSurvival(0);
    Controller()->OnPauseGame();
    EXPECT_EQ(Panel(), "Pause");
    const float paused = GameModel::TimeSurvived;
    Run(2.0f);
    EXPECT_FLOAT_EQ(GameModel::TimeSurvived, paused);

    Controller()->OnUnPauseGame();
    EXPECT_EQ(Panel(), "Game");
    Run(1.0f);
    EXPECT_NEAR(GameModel::TimeSurvived, paused + 1.0f, 2 * FRAME);

    // The delay counts unpaused time only: 0.5 s before the pause and 0.4 s after it make 0.9 s,
    // still the game panel, and another 0.2 s passes the one-second mark. The 3 s spent paused add
    // nothing.
    GameModel::OnGameOverInvoke();
    Run(0.5f);
    Controller()->OnPauseGame();
    Run(3.0f);
    EXPECT_EQ(Panel(), "Pause");
    Controller()->OnUnPauseGame();
    Run(0.4f);
    EXPECT_EQ(Panel(), "Game");
    Run(0.2f);
    EXPECT_EQ(Panel(), "GameOver");
}

// The last match ended holding a weapon, with grenades left and no health: none of it shows on
// the new match's HUD.
TEST_F(GameControllerTest, ANewMatchShowsTheStartStateNotThePreviousMatchsEnd) {
    GameModel::ActiveWeapon = WeaponTypes::Ak47;
    GameModel::GrenadeCount = 3;
    GameModel::SetHealth(-0.2f);
    StartSurvival(0);
    ASSERT_EQ(Panel(), "Game");
    ink::Entity* game = world.Find("Canvas")->Find("Game");
    EXPECT_FALSE(game->Find("Fire")->ActiveSelf());
    EXPECT_FALSE(game->Find("Grenade")->ActiveSelf());

    // Shows that the fire button does appear once a weapon is collected, so its absence above
    // comes from the reset state.
    GameModel::CollectWeaponInvoke(WeaponTypes::Uzi);
    EXPECT_TRUE(game->Find("Fire")->ActiveSelf());
}

struct BackCase {
    const char* when;
    bool paused;
    bool over;
    bool cancelButton;
};

TEST_F(GameControllerTest, TheBackKeyGoesToTheMenuFromEveryState) {
    for (const BackCase& c :
         {BackCase{"playing", false, false, false}, BackCase{"paused", true, false, false},
          BackCase{"on the end screen", false, true, false},
          BackCase{"paused, by the Cancel button", true, false, true}}) {
        SCOPED_TRACE(c.when);
        StartSurvival(0);
        if (c.over) {
            GameModel::OnGameOverInvoke();
            // Runs past the end-screen delay, so the key is pressed with the game over panel up.
            Run(1.2f);
        }
        if (c.paused) {
            Controller()->OnPauseGame();
        }
        if (c.cancelButton) {
            keys.PressButton("Cancel");
        } else {
            keys.PressKey(ink::Key::Escape);
        }
        Frames(1);
        EXPECT_EQ(world.ActiveSceneName(), "Menu");
        Frames(1);
        // A paused case could leave a changed time scale behind, and the next StartSurvival needs
        // time to move.
        ink::Time::SetTimeScale(1.0f);
    }
}

TEST_F(GameControllerTest, RestartReplaysTheSameLocationAndKeepsItsResults) {
    StartSurvival(3);
    GameModel::Kills = 11;
    GameModel::TimeSurvived = 42.5f;
    GameModel::OnGameOverInvoke();
    Run(1.2f);
    ASSERT_EQ(GameModel::GetStarsSurvivalLevel(3), 2);

    Controller()->OnRestart();
    Frames(2);
    EXPECT_EQ(world.ActiveSceneName(), "Survival");
    EXPECT_EQ(world.LoadedSceneNames(), (std::vector<std::string>{"Survival", "SurvivalLevel3"}));
    ASSERT_TRUE(GameModel::EnemiesList);
    EXPECT_TRUE(GameModel::EnemiesList->empty());
    // Long enough to pass INIT_DELAY again, so the values below are those of the replayed match
    // after its own reset, next to the stored results of the first.
    Run(0.6f);
    EXPECT_EQ(GameModel::LevelIndexSurvival, 3);
    EXPECT_EQ(GameModel::Kills, 0);
    EXPECT_EQ(GameModel::GetStarsSurvivalLevel(3), 2);
    EXPECT_FLOAT_EQ(GameModel::HighScore(), 42.5f);
    EXPECT_FALSE(GameModel::NewHighScore);
    EXPECT_EQ(world.Find("Player")->GetTransform().Position(), glm::vec3(0, 1, -20));
}

TEST_F(GameControllerTest, StoredResultsSurviveReopeningTheStore) {
    StartSurvival(4);
    GameModel::Kills = 13;
    GameModel::TimeSurvived = 77.5f;
    GameModel::OnGameOverInvoke();

    // Lets go of the store and opens it again, so the values below have to come from the file. The
    // path check guards this: a store held in memory would have none.
    ink::Settings::SetCurrent(nullptr);
    OpenStore();
    ASSERT_FALSE(ink::Settings::Current().Path().empty());
    EXPECT_EQ(ink::Settings::Current().GetInt("SurvivalStars4"), 3);
    EXPECT_FLOAT_EQ(ink::Settings::Current().GetFloat("HIGH_SCORE4"), 77.5f);
    EXPECT_FALSE(ink::Settings::Current().HasKey("SurvivalStars0"));
}

}  // namespace
