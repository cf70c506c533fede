#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Resources.h"
#include "engine/core/StateHash.h"
#include "engine/core/Trace.h"
#include "game/model/GameModel.h"
#include "tests/scenarios/RunInkfire.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int SECONDS = 6;
constexpr unsigned SEED = 7;

std::unique_ptr<Runtime> BotRuntime() {
    RuntimeConfig config;
    config.headless = true;
    config.contentDir = ink::Resources::FindDefaultRoot("").string();
    config.inMemorySettings = true;
    config.seed = SEED;
    config.bot = true;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    EXPECT_TRUE(runtime) << error;
    return runtime;
}

// A survival match played by the autopilot, hashed each simulated second as `--trace` does.
std::vector<std::string> HashesInThisProcess() {
    GameModel::ResetToLaunch();
    std::unique_ptr<Runtime> runtime = BotRuntime();
    std::vector<std::string> hashes;
    if (!runtime || !runtime->StartSurvival(0)) {
        ADD_FAILURE() << "the survival match did not start";
        return hashes;
    }
    ink::World& world = runtime->World();
    long traced = 0;
    for (int frame = 0; frame < SECONDS * 60; ++frame) {
        world.Frame(1.0f / 60.0f);
        const long second = long(world.Time().time + 1e-6);
        if (second > traced) {
            traced = second;
            hashes.push_back(ink::Trace::State(world).Text());
        }
    }
    return hashes;
}

std::vector<std::string> HashesOfAProcess(const fs::path& trace) {
    const RunResult r =
        RunInkfire("--headless --survival 0 --bot --seed " + std::to_string(SEED) + " --seconds " +
                   std::to_string(SECONDS) + " --data-dir '' " + "--trace " + trace.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> hashes;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json snapshot = nlohmann::json::parse(line);
        // A line with an "end" key adds no hash, which keeps the list at one entry per second.
        if (!snapshot.contains("end")) {
            hashes.push_back(snapshot.at("state").get<std::string>());
        }
    }
    return hashes;
}

// The state hash moves as the match moves, so equal lists mean equal matches.
void ExpectAMatchThatMoved(const std::vector<std::string>& hashes) {
    // On failure this leaves only the helper; the calling test still goes on to its comparison.
    ASSERT_EQ(hashes.size(), size_t(SECONDS));
    for (size_t i = 1; i < hashes.size(); ++i) {
        EXPECT_NE(hashes[i], hashes[i - 1]) << "second " << i + 1;
    }
}

TEST(Determinism, TheSameSeedAndInputGiveTheSameStateTwiceInOneProcess) {
    const std::vector<std::string> first = HashesInThisProcess();
    ExpectAMatchThatMoved(first);
    EXPECT_EQ(HashesInThisProcess(), first);
}

TEST(Determinism, TheSameSeedAndInputGiveTheSameStateInTwoProcesses) {
    const ink::test::TempFolder folder;
    const std::vector<std::string> first = HashesOfAProcess(folder.Path() / "first.jsonl");
    ExpectAMatchThatMoved(first);
    EXPECT_EQ(HashesOfAProcess(folder.Path() / "second.jsonl"), first);
}

// The model as each match of a run began, taken as the next scene starts loading.
struct MatchStarts {
    std::vector<MatchState> seen;
    void SceneLoading(const std::string&) { seen.push_back(GameModel::Match()); }
};

void Play(Runtime& runtime, float seconds) {
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
        runtime.World().Frame(1.0f / 60.0f);
    }
}

// Whatever a match leaves in the model, the next one starts from the model the first started
// from, which is the model of a fresh launch: the whole match state, field for field.
TEST(Determinism, EveryMatchOfARunStartsFromTheModelTheFirstStartedFrom) {
    std::unique_ptr<Runtime> runtime = BotRuntime();
    ASSERT_TRUE(runtime);
    MatchStarts starts;
    // After the runtime's own handler, which starts the match.
    runtime->World().SceneLoading().Subscribe(&starts, &MatchStarts::SceneLoading);

    // A survival match fought for a while and then lost, whatever the autopilot's luck: the
    // fall-out zone ends a match the same way.
    ASSERT_TRUE(runtime->StartSurvival(1));
    Play(*runtime, 30.0f);
    GameModel::OnGameOverInvoke();
    Play(*runtime, 2.0f);
    const MatchState afterSurvival = GameModel::Match();
    ASSERT_TRUE(runtime->StartLevel(3));
    Play(*runtime, 10.0f);
    ASSERT_TRUE(runtime->StartSurvival(1));
    runtime->World().SceneLoading().Unsubscribe(&starts, &MatchStarts::SceneLoading);

    EXPECT_TRUE(afterSurvival.NewHighScore);
    EXPECT_GT(afterSurvival.Kills, 0);
    EXPECT_NE(afterSurvival.ActiveWeapon, WeaponTypes::None);
    ASSERT_EQ(starts.seen.size(), 3u);
    EXPECT_TRUE(starts.seen[0] == MatchState());
    EXPECT_TRUE(starts.seen[1] == starts.seen[0]);
    EXPECT_TRUE(starts.seen[2] == starts.seen[0]);
}

TEST(Determinism, TheHashSeesOneBitOfDifference) {
    ink::StateHash a;
    ink::StateHash b;
    a.Add(1.0f);
    // The nearest float above 1, about 1.00000012, differs from it in the lowest mantissa bit
    // alone.
    b.Add(std::nextafter(1.0f, 2.0f));
    EXPECT_NE(a.Value(), b.Value());
    EXPECT_EQ(a.Text().size(), 16u);
}

}  // namespace
