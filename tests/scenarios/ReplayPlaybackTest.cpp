#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Replay.h"
#include "engine/platform/Application.h"
#include "game/flow/ReplayLibrary.h"
#include "game/model/GameModel.h"
#include "tests/scenarios/RunInkfire.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned SEED = 11;
constexpr double MATCH_SECONDS = 20.0;

std::unique_ptr<Runtime> Open(bool bot) {
    GameModel::Player = nullptr;
    GameModel::EnemiesList = nullptr;
    GameModel::Kills = 0;
    GameModel::Ammo = 0.0f;  // the model outlives worlds; a process runs one game, a test two
    RuntimeConfig config;
    config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
    config.inMemorySettings = true;
    config.seed = SEED;
    config.bot = bot;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    EXPECT_TRUE(runtime) << error;
    return runtime;
}

// One trace line per simulated second, as a run's --trace writes them.
void TraceSecond(ink::World& world, long& traced, std::vector<nlohmann::json>& out) {
    if (long second = long(world.Time().time + 1e-6); second > traced) {
        traced = second;
        out.push_back(ink::Trace::Snapshot(world));
    }
}

// The autopilot plays a match at frame times that wander as a real window's do, and the app
// pauses it once (focus lost) and the autopilot's controls carry on; the replay of that must
// end the same, second by second.
TEST(ReplayPlaybackTest, ARunAtVaryingFrameTimesReplaysToTheSameStateEverySecond) {
    ink::Replay replay;
    std::vector<nlohmann::json> recorded;
    {
        std::unique_ptr<Runtime> runtime = Open(true);
        ASSERT_TRUE(runtime);
        replay.seed = SEED;
        replay.start = "survival 0";
        ink::ReplayRecorder recorder(replay);
        runtime->Input().SetRecorder(&recorder);
        ink::Application::PauseRequested().Subscribe(&recorder,
                                                     &ink::ReplayRecorder::PauseRequested);
        ASSERT_TRUE(runtime->StartSurvival(0));
        std::mt19937 jitter(5);
        std::uniform_real_distribution<float> frameTime(0.004f, 0.05f);
        long traced = 0;
        bool paused = false;  // asked for once
        while (runtime->World().Time().unscaledTime < MATCH_SECONDS) {
            if (!paused && runtime->World().Time().time > 8.0) {
                ink::Application::RequestPause();
                paused = true;
            }
            runtime->World().Frame(frameTime(jitter));
            TraceSecond(runtime->World(), traced, recorded);
        }
        recorded.push_back(ink::Trace::Snapshot(runtime->World()));
        ink::Application::PauseRequested().Unsubscribe(&recorder,
                                                       &ink::ReplayRecorder::PauseRequested);
        runtime->Input().SetRecorder(nullptr);
    }
    ASSERT_TRUE(std::any_of(replay.frames.begin(), replay.frames.end(),
                            [](const ink::Replay::Frame& f) { return f.pauseRequested; }));
    std::string error;
    const std::optional<ink::Replay> read = ink::Replay::Parse(replay.Text(), "run", error);
    ASSERT_TRUE(read) << error;

    std::vector<nlohmann::json> replayed;
    {
        std::unique_ptr<Runtime> runtime = Open(false);
        ASSERT_TRUE(runtime);
        ink::ReplayPlayer player(*read);
        player.AddSourcesTo(runtime->Input());
        ASSERT_TRUE(runtime->StartSurvival(0));
        long traced = 0;
        float dt = 0.0f;
        bool pause = false;
        while (player.BeginFrame(runtime->Input(), dt, pause)) {
            if (pause) {
                ink::Application::RequestPause();
            }
            runtime->World().Frame(dt);
            TraceSecond(runtime->World(), traced, replayed);
        }
        replayed.push_back(ink::Trace::Snapshot(runtime->World()));
        player.RemoveSourcesFrom(runtime->Input());
    }
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) {
        // The state hash also covers what one process keeps from an earlier world; two runs in
        // one test process differ there, so it is compared across processes (RunTest).
        recorded[i].erase("state");
        replayed[i].erase("state");
        EXPECT_EQ(replayed[i], recorded[i]) << "second " << i + 1;
    }
    EXPECT_GT(recorded.back()["kills"].get<int>() + recorded.back()["enemies"].get<int>(), 0)
        << "the match should have had something going on";
}

class ReplayLibraryTest : public ::testing::Test {
protected:
    static nlohmann::json End(int kills, double survived, const char* outcome = "game over") {
        return {{"mode", "survival"},
                {"location", 2},
                {"kills", kills},
                {"survived", survived},
                {"outcome", outcome}};
    }
    size_t Runs() const {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            n += e.path().filename().string().starts_with("run-");
        }
        return n;
    }
    const ink::test::TempFolder folder;
    const fs::path dir = folder.Path() / "replays";  // made by whoever needs it
};

TEST_F(ReplayLibraryTest, KeepsTheLastTenRunsAndTheBestOfEachPlace) {
    ReplayLibrary library(dir);
    struct Run {
        int kills;
        double survived;
        bool best;  // becomes the place's best
    };
    const Run runs[] = {{3, 40.0, true}, {2, 90.0, false}, {3, 50.0, true}, {3, 45.0, false},
                        {5, 10.0, true}, {0, 1.0, false},  {1, 1.0, false}, {1, 2.0, false},
                        {1, 3.0, false}, {1, 4.0, false},  {1, 5.0, false}, {1, 6.0, false}};
    int bestKills = -1;
    for (const Run& run : runs) {
        ink::Replay replay;
        replay.start = "survival 2";
        ASSERT_TRUE(library.Save(replay, End(run.kills, run.survived)));
        if (run.best) {
            bestKills = run.kills;
        }
        const std::optional<fs::path> best = library.BestRun("survival-2");
        ASSERT_TRUE(best);
        std::string error;
        const std::optional<ink::Replay> kept = ink::Replay::Load(*best, error);
        ASSERT_TRUE(kept) << error;
        EXPECT_EQ(nlohmann::json::parse(kept->result)["kills"], bestKills) << run.kills;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // runs are named by time
    }
    EXPECT_EQ(Runs(), size_t(ReplayLibrary::LAST_KEPT));
    EXPECT_FALSE(library.BestRun("survival-0"));
}

TEST_F(ReplayLibraryTest, AFolderThatCannotBeWrittenIsLoggedAndNothingElseBreaks) {
    std::ofstream(dir) << "a file where the folder should be";
    ReplayLibrary library(dir / "replays");
    ink::Log::SetQuiet(true);
    EXPECT_FALSE(library.Save(ink::Replay(), End(1, 1.0)));
    ink::Log::SetQuiet(false);
    EXPECT_NE(ink::Log::LastLine().find("Cannot save the replay"), std::string::npos);
    fs::remove(dir);
}

TEST_F(ReplayLibraryTest, AReplayOfOtherContentSaysSoAndDoesNotPlay) {
    fs::create_directories(dir);
    const fs::path file = dir / "old.replay";
    std::ofstream(file) << "inkfire-replay 1\nseed 1\ncontent 0000000000000000\n"
                           "start survival 0\nframe 0.0166 1280 720\n";
    const RunResult r = RunInkfire("--headless --replay " + file.string() + " --data-dir " +
                                   (dir / "data").string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("was recorded with other content"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("inkfire: scene"), std::string::npos) << "it must not play";
}

}  // namespace
