#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/MatchRecording.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Replay.h"
#include "engine/prefs/Settings.h"
#include "game/bot/Autopilot.h"
#include "game/flow/GameController.h"
#include "game/flow/GameControllerLevels.h"
#include "game/flow/ReplayLibrary.h"
#include "game/model/GameModel.h"
#include "tests/scenarios/GameFixture.h"
#include "tests/scenarios/ReplayTrace.h"

namespace {

namespace fs = std::filesystem;

// A match's trace with the end its replay was kept with.
RunTrace WithEnd(RunTrace trace, const ink::Replay& replay) {
    trace.seconds.push_back(nlohmann::json::parse(replay.result));
    return trace;
}

const std::string LOCATION0 = "Screens/PanelMain/Locations/Location0";

// A player's run: the menu first, matches started from it and played by the autopilot, each
// kept in the data folder as its own replay.
class MatchReplayTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ink::Settings::Current().SetInt("AGREED_START_POLICY", 1);
        _bot = std::make_unique<Autopilot>(World(), 3);
        runtime->Input().AddSource(_bot.get());
    }
    void TearDown() override {
        runtime->Input().RemoveSource(_bot.get());
        GameFixture::TearDown();
    }

    void OpenMenu() {
        ASSERT_TRUE(World().LoadSceneNow("Menu"));
        Run(0.1f);
    }
    // Plays the match in play for `seconds`, tracing it as its replay will be, then leaves to
    // the menu with the back key (a level's pauses first).
    RunTrace PlayAndLeave(float seconds) {
        RunTrace trace = Play(seconds);
        const std::string host = World().ActiveSceneName();
        for (int press = 0; press < 2 && World().ActiveSceneName() == host; ++press) {
            PressKey(ink::Key::Escape);
        }
        EXPECT_EQ(World().ActiveSceneName(), "Menu") << "the back key leaves " << host;
        return trace;
    }
    RunTrace Play(float seconds) {
        RunTrace trace;
        for (float t = 0.0f; t < seconds; t += FRAME) {
            Frame();
            trace.Frame(World());
        }
        return trace;
    }
    // The kept runs, oldest first.
    std::vector<ink::Replay> KeptRuns() {
        std::map<std::string, ink::Replay> runs;
        const fs::path folder = ReplayLibrary::InDataFolder();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("run-")) {
                std::string error;
                std::optional<ink::Replay> replay = ink::Replay::Load(entry.path(), error);
                EXPECT_TRUE(replay) << error;
                if (replay) {
                    runs.emplace(name, std::move(*replay));
                }
            }
        }
        std::vector<ink::Replay> out;
        for (auto& [name, replay] : runs) {
            out.push_back(std::move(replay));
        }
        return out;
    }

private:
    std::unique_ptr<Autopilot> _bot;
};

// Two matches at the first location started from the menu, the second one longer: both are
// kept, the longer as the place's best, and that best plays back in a run of its own (as
// --replay plays it) to the same state every second and the same end.
TEST_F(MatchReplayTest, EachMatchFromTheMenuIsKeptAndTheBestPlaysBackToTheSameEnd) {
    OpenMenu();
    Tap(LOCATION0);
    ASSERT_EQ(World().ActiveSceneName(), "Survival");
    PlayAndLeave(2.0f);
    Run(0.5f);
    Tap(LOCATION0);
    ASSERT_EQ(World().ActiveSceneName(), "Survival");
    const RunTrace second = PlayAndLeave(14.0f);
    Run(0.5f);
    runtime->Matches().Finish();  // the run ends in the menu: nothing more to keep

    const std::vector<ink::Replay> runs = KeptRuns();
    ASSERT_EQ(runs.size(), 2u);
    for (const ink::Replay& run : runs) {
        EXPECT_EQ(run.start, "survival 0");
    }
    EXPECT_NE(runs[0].seed, runs[1].seed) << "each match has a seed of its own";
    const nlohmann::json end = nlohmann::json::parse(runs[1].result);
    EXPECT_GT(end["kills"].get<int>() + end["enemies"].get<int>(), 0)
        << "the match should have had something going on";
    EXPECT_LT(nlohmann::json::parse(runs[0].result)["survived"].get<double>(),
              end["survived"].get<double>());

    const std::optional<fs::path> best =
        ReplayLibrary(ReplayLibrary::InDataFolder()).BestRun("survival-0");
    ASSERT_TRUE(best);
    std::string error;
    const std::optional<ink::Replay> kept = ink::Replay::Load(*best, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->Text(), runs[1].Text()) << "the longer match is the best";

    const RunTrace replayed = PlayBack(*kept);
    EXPECT_EQ(replayed.seconds, WithEnd(second, *kept).seconds);
    EXPECT_EQ(replayed.frames, second.frames);
}

struct AgainCase {
    const char* what;
    std::function<bool(Runtime&)> start;
    std::function<void(ink::World&)> again;  // from inside the match
    const char* starts[2];
};

// A restart, or the next level, begins a match of its own: one replay each, each playing back
// to where its match ended.
TEST_F(MatchReplayTest, AMatchBegunAgainWithinARunIsKeptApart) {
    const AgainCase cases[] = {
        {"a survival restart",
         [](Runtime& r) { return r.StartSurvival(0); },
         [](ink::World& w) { w.FindObjectOfType<GameController>()->OnRestart(); },
         {"survival 0", "survival 0"}},
        {"the next level",
         [](Runtime& r) { return r.StartLevel(1); },
         [](ink::World& w) { w.FindObjectOfType<GameControllerLevels>()->OnNextLevel(); },
         {"level 1", "level 2"}},
    };
    // Played back once every case has played: a run of its own takes the data folder along.
    std::vector<std::pair<ink::Replay, RunTrace>> matches;
    for (const AgainCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ReplayLibrary::InDataFolder());
        ASSERT_TRUE(c.start(*runtime));
        RunTrace first = Play(3.0f);
        c.again(World());
        Frame();
        RunTrace second = PlayAndLeave(3.0f);

        std::vector<ink::Replay> runs = KeptRuns();
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].start, c.starts[0]);
        EXPECT_EQ(runs[1].start, c.starts[1]);
        matches.emplace_back(std::move(runs[0]), std::move(first));
        matches.emplace_back(std::move(runs[1]), std::move(second));
    }
    for (const auto& [replay, trace] : matches) {
        SCOPED_TRACE(replay.start);
        const RunTrace replayed = PlayBack(replay);
        ASSERT_FALSE(replayed.seconds.empty());
        EXPECT_EQ(std::vector(replayed.seconds.begin(), replayed.seconds.end() - 1), trace.seconds);
        // The test begins the match again from outside its input, so the playback's end is its
        // last frame without the model's next level: the world's state is the same.
        const nlohmann::json end = nlohmann::json::parse(replay.result);
        for (const char* key : {"time", "frame", "kills", "state"}) {
            EXPECT_EQ(replayed.seconds.back()[key], end[key]) << key;
        }
    }
}

struct DecidedCase {
    const char* what;
    std::function<bool(Runtime&)> start;
    std::function<void()> decide;  // once the match is under way; nothing: the autopilot does
    const char* outcome;
    bool playsBack;  // decided by the input alone, so its playback is decided too
};

// A match's replay ends a short tail after the match is decided, and is kept then, not when the
// player leaves the result panel: a best run shows its match, not a minute of panel.
TEST_F(MatchReplayTest, AMatchsReplayEndsShortlyAfterTheMatchIsDecided) {
    const DecidedCase cases[] = {
        {"a won level", [](Runtime& r) { return r.StartLevel(1); }, nullptr, "won", true},
        {"a survival game over", [](Runtime& r) { return r.StartSurvival(0); },
         [] { GameModel::OnGameOverInvoke(); }, "game over", false},
    };
    // Played back once every case has played: a run of its own takes the data folder along.
    std::vector<std::pair<ink::Replay, const char*>> playBack;
    for (const DecidedCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ReplayLibrary::InDataFolder());
        ASSERT_TRUE(c.start(*runtime));
        Play(3.0f);
        if (c.decide) {
            c.decide();
        }
        double decidedAt = -1.0;
        for (int frame = 0; frame < 60 * 50 && decidedAt < 0.0; ++frame) {
            Frame();
            if (ink::Trace::Snapshot(World())["outcome"] != "playing") {
                decidedAt = World().Time().unscaledTime;
            }
        }
        ASSERT_GE(decidedAt, 0.0) << "the match was never decided";
        Play(20.0f);  // the result panel, left alone

        const std::vector<ink::Replay> runs = KeptRuns();
        ASSERT_EQ(runs.size(), 1u) << "kept before the player leaves the panel";
        EXPECT_NEAR(runs[0].Seconds(), decidedAt + MatchRecording::TAIL_SECONDS, 0.15);
        EXPECT_EQ(nlohmann::json::parse(runs[0].result)["outcome"], c.outcome);
        if (c.playsBack) {
            playBack.emplace_back(runs[0], c.outcome);
        }
        PlayAndLeave(0.1f);
    }
    for (const auto& [replay, outcome] : playBack) {
        EXPECT_EQ(PlayBack(replay).seconds.back()["outcome"], outcome) << replay.start;
    }
}

// A best run is compared by its result line: frames that no longer read (a file cut or damaged
// past its start) do not make a worse run the best.
TEST_F(MatchReplayTest, ABestRunIsComparedByItsResultLineAlone) {
    const fs::path folder = ReplayLibrary::InDataFolder();
    fs::create_directories(folder);
    const nlohmann::json better = {{"outcome", "game over"}, {"kills", 10}, {"survived", 60.0}};
    std::ofstream(folder / "best-survival-0.replay")
        << "inkfire-replay 2\nseed 1\ncontent x\nstart survival 0\nresult " << better.dump()
        << "\nframe 0.02 1280 720\n@9 0 garbage\n";
    ink::Replay worse;
    worse.start = "survival 0";
    ReplayLibrary(folder).Save(worse, {{"outcome", "game over"}, {"kills", 1}, {"survived", 5.0}});
    std::string error;
    const std::optional<ink::Replay> best =
        ink::Replay::LoadHeader(folder / "best-survival-0.replay", error);
    ASSERT_TRUE(best) << error;
    EXPECT_EQ(nlohmann::json::parse(best->result), better);
}

// A replay that cannot be written (here the replays folder is taken by a file) costs the player
// nothing: one clear line, and the match's results and the run go on.
TEST_F(MatchReplayTest, AReplayThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
    const fs::path folder = ReplayLibrary::InDataFolder();
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "not a folder";
    OpenMenu();
    Tap(LOCATION0);
    ASSERT_EQ(World().ActiveSceneName(), "Survival");
    const ink::test::TempFolder logs;
    ASSERT_TRUE(ink::Log::OpenFile(logs.File("run.log")));
    ink::Log::SetQuiet(true);
    PlayAndLeave(3.0f);
    ink::Log::SetQuiet(false);
    ink::Log::CloseFile();
    std::ifstream log(logs.File("run.log"));
    std::vector<std::string> failures;
    for (std::string line; std::getline(log, line);) {
        if (line.find("Cannot save the replay") != std::string::npos) {
            failures.push_back(line);
        }
    }
    ASSERT_EQ(failures.size(), 1u) << "one clear line";
    EXPECT_NE(failures[0].find("the game is not affected"), std::string::npos) << failures[0];
    Run(0.5f);
    Tap(LOCATION0);
    EXPECT_EQ(World().ActiveSceneName(), "Survival") << "the next match starts";
}

}  // namespace
