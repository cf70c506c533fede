#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/MatchPlay.h"
#include "app/Runtime.h"
#include "engine/core/Entity.h"
#include "engine/nav/NavWorld.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/GameControllerLevels.h"
#include "game/flow/GameFinishTrigger.h"
#include "game/flow/LevelSettings.h"
#include "game/model/GameModel.h"
#include "game/ui/HudFormat.h"
#include "game/world/LevelSpawnPoint.h"
#include "tests/scenarios/RunInkfire.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
// The campaign promise: the autopilot, a fair player, wins every level within five minutes.
constexpr float LIMIT = 300.0f;
constexpr unsigned SEED = 7;
// The autopilot wins every level in at least this many of this many seeds.
constexpr unsigned PROOF_SEEDS = 5;
constexpr int PROOF_WINS = 4;
// How near to a spot a walk on the navmesh must end for the spot to count as reachable.
constexpr float REACH = 1.0f;

class LevelsTest : public ::testing::TestWithParam<int> {};

std::string Name(const ::testing::TestParamInfo<int>& info) {
    return "Level" + std::to_string(info.param);
}

// The expert autopilot is the proof that a level can be won. One seed's win has flipped on a
// millimetre's change in the physics, so it plays a few and must win nearly all of them.
TEST_P(LevelsTest, TheAutopilotWinsIt) {
    std::string plays;
    int wins = 0;
    for (unsigned seed = SEED; seed < SEED + PROOF_SEEDS; ++seed) {
        const MatchPlay play = MatchPlay::Level(GetParam(), seed, LIMIT, BotSkill::Expert());
        ASSERT_TRUE(play.error.empty()) << play.error;
        wins += play.outcome == MatchPlay::Outcome::Won;
        plays += "\n  seed " + std::to_string(seed) + ": " +
                 (play.outcome == MatchPlay::Outcome::Won ? "won" : "not won") + " after " +
                 std::to_string(play.seconds) + " s, health " + std::to_string(play.health) + ", " +
                 std::to_string(play.kills) + " kills";
    }
    EXPECT_GE(wins, PROOF_WINS) << plays;
}

TEST_P(LevelsTest, APlayerWhoStandsStillLosesIt) {
    const MatchPlay play = MatchPlay::Level(GetParam(), SEED, LIMIT, std::nullopt);
    ASSERT_TRUE(play.error.empty()) << play.error;
    EXPECT_EQ(play.outcome, MatchPlay::Outcome::Lost) << "after " << play.seconds << " s";
}

// A runtime with a store in memory that has started `level`, the autopilot playing when `bot`.
std::unique_ptr<Runtime> StartLevel(int level, bool bot) {
    RuntimeConfig config;
    config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
    config.inMemorySettings = true;
    config.seed = SEED;
    config.bot = bot;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    EXPECT_TRUE(runtime) << error;
    GameModel::Player = nullptr;
    if (runtime && !runtime->StartLevel(level)) {
        ADD_FAILURE() << "level " << level << " did not start";
        return nullptr;
    }
    return runtime;
}

TEST_P(LevelsTest, ItsGoalsCanBeWalkedToFromTheStart) {
    std::unique_ptr<Runtime> runtime = StartLevel(GetParam(), false);
    ASSERT_TRUE(runtime);
    ink::World& world = runtime->World();
    world.Frame(FRAME);
    world.Frame(FRAME);

    EXPECT_EQ(world.LoadedSceneNames(),
              (std::vector<std::string>{"GameLevels", "Level" + std::to_string(GetParam())}));
    EXPECT_NE(world.FindObjectOfType<LevelSettings>(), nullptr);
    std::vector<glm::vec3> goals;
    for (const GameFinishTrigger* finish : world.FindObjectsOfType<GameFinishTrigger>()) {
        goals.push_back(finish->GetTransform().Position());
    }
    const size_t finishes = goals.size();
    for (const LevelSpawnPoint* point : world.FindObjectsOfType<LevelSpawnPoint>()) {
        goals.push_back(point->GetTransform().Position());
    }
    for (const EnemyBase* enemy : world.FindObjectsOfType<EnemyBase>()) {
        goals.push_back(enemy->GetTransform().Position());
    }
    // A level is won at a finish or by clearing it; either way something stands in the way,
    // or it would be won by waiting.
    EXPECT_FALSE(goals.empty());
    EXPECT_LE(finishes, 1u);

    const ink::NavWorld* nav = world.GetSystem<ink::NavWorld>();
    ASSERT_TRUE(nav && nav->HasNavMesh());
    const glm::vec3 start = world.Find("Player")->GetTransform().Position();
    for (size_t i = 0; i < goals.size(); ++i) {
        // In a finish level only the finish must be reached; its reinforcements never are.
        if (finishes > 0 && i >= finishes) {
            break;
        }
        std::vector<glm::vec3> path;
        ASSERT_TRUE(nav->FindPath(start, goals[i], path)) << goals[i].x << " " << goals[i].z;
        const glm::vec3 end = path.back();
        EXPECT_LT(glm::distance(glm::vec2(end.x, end.z), glm::vec2(goals[i].x, goals[i].z)), REACH)
            << "goal at " << goals[i].x << " " << goals[i].z;
    }
}

// A won level says how long it took and how many fell, and keeps the time as the level's best
// the moment it is won; a slower win later leaves the best alone.
TEST(LevelsRun, AWinShowsTheTimeAndKillsAndKeepsTheBestTime) {
    std::unique_ptr<Runtime> runtime = StartLevel(1, true);
    ASSERT_TRUE(runtime);
    ink::World& world = runtime->World();
    const GameControllerLevels* controller = nullptr;
    for (int i = 0; i < 60 * 60 && !(controller && controller->IsWon()); ++i) {
        world.Frame(FRAME);
        controller = world.FindObjectOfType<GameControllerLevels>();
    }
    ASSERT_TRUE(controller && controller->IsWon());
    const float seconds = GameModel::TimeSurvived;
    EXPECT_GT(GameModel::Kills, 0);
    EXPECT_FLOAT_EQ(GameModel::LevelBestTime(1), seconds);
    const ink::Entity* stats = world.Find("/Canvas/Win/Card/Stats");
    ASSERT_TRUE(stats && stats->ActiveInHierarchy());
    EXPECT_EQ(stats->GetComponent<ink::Text>()->GetText(),
              "TIME " + FormatClock(seconds) + "    KILLS " + std::to_string(GameModel::Kills));

    EXPECT_FALSE(GameModel::RecordLevelBestTime(1, seconds + 5.0f));
    EXPECT_FLOAT_EQ(GameModel::LevelBestTime(1), seconds);
}

// Nothing appears right next to the player: a spawn point the player can take is taken from
// ten metres, before it could send anyone closer, and one never taken (a finish level's
// reinforcements) stands far enough beyond the flag that a player on the pad is ten metres off.
TEST_P(LevelsTest, ASpawnPointIsTakenBeforeItCanSpawnNextToThePlayer) {
    constexpr float NEAREST_SPAWN = 10.0f;
    constexpr float PAD_HALF_WIDTH = 2.0f;
    std::ifstream in(std::filesystem::path(INKFIRE_CONTENT_DIR_FOR_TESTS) / "scenes" /
                     ("Level" + std::to_string(GetParam()) + ".json"));
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<const nlohmann::json*> entities;
    std::vector<glm::vec2> flags;
    for (const nlohmann::json& e : scene["entities"]) {
        entities.push_back(&e);
        if (e.value("template", "") == "Game/Level/Finish") {
            flags.emplace_back(e["position"][0].get<float>(), e["position"][2].get<float>());
        }
    }
    for (size_t i = 0; i < entities.size(); ++i) {
        const nlohmann::json& e = *entities[i];
        if (e.contains("children")) {
            for (const nlohmann::json& child : e["children"]) {
                entities.push_back(&child);
            }
        }
        if (!e.contains("components")) {
            continue;
        }
        for (const nlohmann::json& c : e["components"]) {
            const std::string type = c.value("type", "");
            if (type != "EnemySpawnPoint" && type != "EnemySpawnPointNew") {
                continue;
            }
            // 0: the reinforcements beyond a finish, never taken.
            const float reach = c.value("_distToDestroy", 40.0f);
            EXPECT_TRUE(reach == 0.0f || reach >= NEAREST_SPAWN)
                << e.value("name", "?") << " is taken from " << reach << " m";
            if (reach == 0.0f && e.contains("position")) {
                const glm::vec2 at(e["position"][0].get<float>(), e["position"][2].get<float>());
                for (const glm::vec2& flag : flags) {
                    EXPECT_GE(glm::distance(at, flag), NEAREST_SPAWN + PAD_HALF_WIDTH)
                        << e.value("name", "?") << " stands by the flag";
                }
            }
        }
    }
}

TEST(LevelsRun, TheLevelFlagPlaysALevelAndTheTraceFollowsItToTheWin) {
    namespace fs = std::filesystem;
    const ink::test::TempFolder folder;
    const fs::path& dir = folder.Path();
    const fs::path trace = dir / "t.jsonl";
    // Trace and data folder both lie in the temporary folder, which keeps the run apart from a
    // player's own saved data.
    const RunResult r = RunInkfire("--headless --bot --level 1 --seconds 40 --seed 7 --trace " +
                                   trace.string() + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene GameLevels"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("outcome won"), std::string::npos) << r.output;
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    // Two lines at least, so that the opening record and the closing one compared below are
    // different records.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["mode"], "levels");
    EXPECT_EQ(lines.front()["level"], 1);
    EXPECT_EQ(lines.front()["outcome"], "playing");
    EXPECT_EQ(lines.back()["outcome"], "won");
}

// Range leaves out its end, hence the + 1 that brings in the last level.
INSTANTIATE_TEST_SUITE_P(Campaign, LevelsTest, ::testing::Range(1, GameModel::LevelIndexMax + 1),
                         Name);

}  // namespace
