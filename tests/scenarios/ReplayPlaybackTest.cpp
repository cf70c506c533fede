#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/MatchRecording.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StateHash.h"
#include "engine/core/Trace.h"
#include "engine/input/Replay.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Settings.h"
#include "game/flow/ReplayLibrary.h"
#include "game/model/GameModel.h"
#include "game/model/StoreRegistry.h"
#include "game/services/AskForReviewUI.h"
#include "game/services/PrivacyPolicy.h"
#include "tests/scenarios/ReplayTrace.h"
#include "tests/scenarios/RunInkfire.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned SEED = 11;
constexpr double MATCH_SECONDS = 20.0;  // unscaled: the pause panel's wait counts
constexpr double PAUSE_AT = 8.0;

// The autopilot plays.
std::unique_ptr<Runtime> Open() {
    GameModel::ResetToLaunch();
    RuntimeConfig config;
    config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
    config.inMemorySettings = true;
    config.seed = SEED;
    config.bot = true;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    EXPECT_TRUE(runtime) << error;
    return runtime;
}

struct Recording {
    ink::Replay replay;
    RunTrace trace;
};

// The autopilot plays a match at the frame times `nextFrameTime` gives; the app pauses it once
// (focus lost) and the player resumes it from the pause panel with Submit (Return, a pad's Start).
Recording Record(const std::function<float()>& nextFrameTime) {
    Recording out;
    std::unique_ptr<Runtime> runtime = Open();
    if (!runtime) {
        return out;
    }
    ink::ScriptedInputSource player;
    std::string error;
    EXPECT_TRUE(player.Parse("11.0 press Submit\n", "resume", error)) << error;
    runtime->Input().AddSource(&player);
    EXPECT_TRUE(runtime->StartSurvival(0));
    bool paused = false;  // asked for once
    while (runtime->World().Time().unscaledTime < MATCH_SECONDS) {
        if (!paused && runtime->World().Time().time > PAUSE_AT) {
            ink::Application::RequestPause();
            paused = true;
        }
        runtime->World().Frame(nextFrameTime());
        out.trace.Frame(runtime->World());
    }
    out.trace.End(runtime->World());
    const ink::Replay* match = runtime->Matches().Current();
    EXPECT_TRUE(match) << "the match was not recorded";
    if (match) {
        out.replay = *match;
    }
    runtime->Input().RemoveSource(&player);
    return out;
}

// A headless run's fixed frames, and frame times that wander as a real window's do (a slow
// frame now and then included), recorded through the same input system the window feeds.
TEST(ReplayPlaybackTest, ARecordedRunReplaysToTheSameStateEverySecond) {
    std::mt19937 jitter(5);
    std::uniform_real_distribution<float> windowFrame(0.004f, 0.05f);
    const struct {
        const char* clock;
        std::function<float()> nextFrameTime;
    } cases[] = {
        {"fixed 60 fps", [] { return 1.0f / 60.0f; }},
        {"a window's", [&] { return jitter() % 97 == 0 ? 0.2f : windowFrame(jitter); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        const Recording recorded = Record(c.nextFrameTime);
        ASSERT_TRUE(std::any_of(recorded.replay.frames.begin(), recorded.replay.frames.end(),
                                [](const ink::Replay::Frame& f) { return f.pauseRequested; }));
        const std::vector<nlohmann::json>& seconds = recorded.trace.seconds;
        ASSERT_GT(seconds.back()["time"].get<double>(), PAUSE_AT + 2.0)
            << "the match should have gone on after the pause";
        std::string error;
        const std::optional<ink::Replay> read =
            ink::Replay::Parse(recorded.replay.Text(), "run", error);
        ASSERT_TRUE(read) << error;
        const RunTrace replayed = PlayBack(*read);
        ASSERT_EQ(replayed.seconds.size(), seconds.size());
        for (size_t i = 0; i < seconds.size(); ++i) {
            EXPECT_EQ(replayed.seconds[i], seconds[i]) << "second " << i + 1;
        }
        ASSERT_EQ(replayed.frames.size(), recorded.trace.frames.size());
        const auto differs = std::mismatch(replayed.frames.begin(), replayed.frames.end(),
                                           recorded.trace.frames.begin());
        EXPECT_TRUE(differs.first == replayed.frames.end())
            << "the state first differs in frame " << differs.first - replayed.frames.begin();
        const nlohmann::json& end = seconds.back();
        EXPECT_GT(end["kills"].get<int>() + end["enemies"].get<int>(), 0)
            << "the match should have had something going on";
    }
}

// A replay kept by an older game (format 1: no end line, no checksum) still plays, to the same
// end.
TEST(ReplayPlaybackTest, AReplayOfAnOlderGameStillPlaysToTheSameEnd) {
    const Recording recorded = Record([] { return 1.0f / 60.0f; });
    std::string text = recorded.replay.Text();
    text.replace(0, text.find('\n'), "inkfire-replay 1");
    text.erase(text.rfind("end "));
    std::string error;
    const std::optional<ink::Replay> older = ink::Replay::Parse(text, "older", error);
    ASSERT_TRUE(older) << error;
    EXPECT_TRUE(older->unchecked);
    EXPECT_EQ(PlayBack(*older).seconds, recorded.trace.seconds);
}

// "Watch best run" plays a kept run inside a game that has played a match, bought a hat since
// and sat in the menu: the watched run must repeat its recording frame by frame all the same,
// and the player's store is theirs again after.
TEST(ReplayPlaybackTest, ARunWatchedFromTheMenuAfterAMatchRepeatsItFrameByFrame) {
    const Recording recorded = Record([] { return 1.0f / 60.0f; });
    const ink::test::TempFolder folder;
    const std::string file = folder.File("best.replay");
    std::ofstream(file) << recorded.replay.Text();

    std::unique_ptr<Runtime> runtime = Open();
    ASSERT_TRUE(runtime);
    ASSERT_TRUE(runtime->StartSurvival(3));
    for (int frame = 0; frame < 400; ++frame) {
        runtime->Frame(1.0f / 60.0f);
    }
    StoreRegistry::SetHatPurchased(4);
    StoreRegistry::SetPlayerHatlIndex(4);
    ASSERT_TRUE(runtime->World().LoadSceneNow("Menu"));
    for (int frame = 0; frame < 37; ++frame) {  // the fixed step's phase is off
        runtime->Frame(1.0f / 60.0f);
    }
    ink::Application::WatchReplay(file);
    RunTrace watched;
    for (runtime->Frame(1.0f / 60.0f); runtime->World().ActiveSceneName() == "Survival";
         runtime->Frame(1.0f / 60.0f)) {
        watched.Frame(runtime->World());
    }
    ASSERT_EQ(watched.frames.size(), recorded.trace.frames.size());
    const auto differs =
        std::mismatch(watched.frames.begin(), watched.frames.end(), recorded.trace.frames.begin());
    EXPECT_TRUE(differs.first == watched.frames.end())
        << "the state first differs in frame " << differs.first - watched.frames.begin();
    EXPECT_EQ(watched.seconds, std::vector<nlohmann::json>(recorded.trace.seconds.begin(),
                                                           recorded.trace.seconds.end() - 1));
    EXPECT_EQ(runtime->World().ActiveSceneName(), "Menu");
    EXPECT_EQ(StoreRegistry::PlayerHatlIndex(), 4) << "the player's store is back";
}

// How to give the game a display: the one the tests run on, or an Xvfb of their own. Empty
// `why` with one; a reason to skip with neither.
struct Display {
    std::string launcher;
    // The display and driver libraries (D-Bus, Mesa) leave allocations behind at exit that the
    // leak checker cannot pin on anyone; memory errors are still caught, and our own leaks by
    // the headless runs of the same code.
    std::string environment;
    std::string why;
};

Display FindDisplay() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string environment =
        "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0'";
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        return {"", environment, ""};
    }
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        return {"", "", "no display, and xvfb-run is not installed (package xvfb)"};
    }
    // A display number of this process's own: xvfb-run's own search races with other tests'.
    return {"xvfb-run -a -n " + std::to_string(5100 + ::getpid() % 5000) +
                " -s '-screen 0 1280x720x24'",
            environment, ""};
}

std::vector<nlohmann::json> ReadTrace(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

std::optional<fs::path> KeptRun(const fs::path& data) {
    for (const auto& entry : fs::directory_iterator(data / "replays")) {
        if (entry.path().filename().string().starts_with("run-")) {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The review prompt opens at most once a day, so the day is part of what a run shows: a replay
// watched on another day (here in a time zone a day ahead) lives the day of its run again.
TEST(ReplayPlaybackTest, AReplayOnAnotherDayLivesTheDayOfItsRun) {
    const ink::test::TempFolder folder;
    const fs::path& dir = folder.Path();
    // POSIX zones need no time zone database: twelve hours behind and fourteen ahead of UTC.
    const std::string behind = "TZ=BHD+12";
    const std::string ahead = "TZ=AHD-14";
    const std::time_t now = std::time(nullptr) - 12 * 3600;
    std::tm recordedDay{};
    gmtime_r(&now, &recordedDay);
    // A player who has seen the prompt today, and would see it again tomorrow.
    ink::Settings::SetCurrent(ink::Settings::Open((dir / "data" / "settings.sqlite3").string()));
    ink::Settings::Current().SetInt(std::string(PrivacyPolicy::AGREED_START_POLICY), 1);
    AskForReviewUI::SetLaunchCounter(5);
    AskForReviewUI::SetDayShownReview(recordedDay.tm_mday);
    ink::Settings::SetCurrent(nullptr);

    const std::string data = " --data-dir " + (dir / "data").string();
    const RunResult recorded = RunInkfire("--headless --survival 0 --bot --seconds 3 --seed 5" +
                                              data + " --trace " + (dir / "run.jsonl").string(),
                                          behind);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::optional<fs::path> run = KeptRun(dir / "data");
    ASSERT_TRUE(run) << "the run kept no replay";
    const RunResult replayed = RunInkfire("--headless --replay " + run->string() + data +
                                              " --trace " + (dir / "replay.jsonl").string(),
                                          ahead);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(ReadTrace(dir / "replay.jsonl"), ReadTrace(dir / "run.jsonl"));
}

// A run in a real window (its frame times are the clock's, whatever the drawing cost) is
// recorded as a player's is, and its replay, played headless and in a window, traces the same
// seconds: the same kills, time and state hash.
TEST(ReplayPlaybackTest, AWindowedRunReplaysHeadlessAndWindowedToTheSameTrace) {
    const Display display = FindDisplay();
    if (!display.why.empty()) {
        GTEST_SKIP() << display.why;
    }
    const ink::test::TempFolder folder;
    const fs::path& dir = folder.Path();
    const std::string data = " --data-dir " + (dir / "data").string();
    const RunResult recorded = RunInkfire("--windowed --survival 0 --bot --seed 5 --seconds 6" +
                                              data + " --trace " + (dir / "window.jsonl").string(),
                                          display.environment, display.launcher);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    if (recorded.output.find("running the headless demo") != std::string::npos) {
        GTEST_SKIP() << "no window could be opened: " << recorded.output;
    }
    const std::optional<fs::path> file = KeptRun(dir / "data");
    ASSERT_TRUE(file) << "the windowed run kept no replay";
    std::string error;
    const std::optional<ink::Replay> replay = ink::Replay::Load(*file, error);
    ASSERT_TRUE(replay) << error;
    ASSERT_FALSE(replay->frames.empty());
    const float first = replay->frames.front().frameTime;
    EXPECT_TRUE(std::any_of(replay->frames.begin(), replay->frames.end(),
                            [&](const ink::Replay::Frame& f) { return f.frameTime != first; }))
        << "a window's frame times vary";

    const std::vector<nlohmann::json> window = ReadTrace(dir / "window.jsonl");
    ASSERT_GE(window.size(), 6u);
    EXPECT_GT(window.back()["kills"].get<int>() + window.back()["enemies"].get<int>(), 0)
        << "the match should have had something going on";
    // A windowed playback draws: the replay's own end saves the last frame, as a limit does.
    const struct {
        const char* how;
        Display display;
        bool draws;
    } playbacks[] = {{"--headless", {}, false}, {"--windowed", display, true}};
    for (const auto& playback : playbacks) {
        SCOPED_TRACE(playback.how);
        const fs::path trace = dir / "replayed.jsonl";
        const fs::path screenshot = dir / "replayed.png";
        const RunResult replayed = RunInkfire(
            std::string(playback.how) + " --replay " + file->string() + data + " --trace " +
                trace.string() + (playback.draws ? " --screenshot " + screenshot.string() : ""),
            playback.display.environment, playback.display.launcher);
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
        if (playback.draws) {
            EXPECT_TRUE(fs::exists(screenshot) && fs::file_size(screenshot) > 0)
                << "no screenshot of the replay's last frame: " << replayed.output;
        }
        const std::vector<nlohmann::json> lines = ReadTrace(trace);
        ASSERT_EQ(lines.size(), window.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], window[i]) << "line " << i + 1;
        }
    }
}

// What a run shows hangs on the store (here the hat the player wears); a replay plays against
// the store its run began with, whatever the player has bought or chosen since, and leaves the
// player's store as it found it.
TEST(ReplayPlaybackTest, AReplayPlaysAgainstTheStoreItsRunBeganWithAndLeavesThePlayersAlone) {
    const ink::test::TempFolder folder;
    const fs::path& dir = folder.Path();
    const fs::path store = dir / "data" / "settings.sqlite3";
    auto wear = [&](int hat) {
        ink::Settings::SetCurrent(ink::Settings::Open(store.string()));
        StoreRegistry::SetHatPurchased(hat);
        StoreRegistry::SetPlayerHatlIndex(hat);
        ink::Settings::SetCurrent(nullptr);
    };
    const std::string data = " --data-dir " + (dir / "data").string();
    wear(2);
    const RunResult recorded = RunInkfire("--headless --survival 0 --bot --seed 5 --seconds 4" +
                                          data + " --trace " + (dir / "run.jsonl").string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::optional<fs::path> run = KeptRun(dir / "data");
    ASSERT_TRUE(run) << "the run kept no replay";
    wear(5);
    const std::string before = Bytes(store);

    const RunResult replayed = RunInkfire("--headless --replay " + run->string() + data +
                                          " --trace " + (dir / "replay.jsonl").string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(ReadTrace(dir / "replay.jsonl"), ReadTrace(dir / "run.jsonl"));
    EXPECT_TRUE(Bytes(store) == before) << "the replay changed the player's store";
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
    unsigned saved = 0;
    // Saved within a few milliseconds: each run keeps a name of its own, in the order saved.
    for (const Run& run : runs) {
        ink::Replay replay;
        replay.seed = ++saved;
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
    }
    EXPECT_EQ(Runs(), size_t(ReplayLibrary::LAST_KEPT));
    std::set<unsigned> kept;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string error;
        if (e.path().filename().string().starts_with("run-")) {
            kept.insert(ink::Replay::LoadHeader(e.path(), error)->seed);
        }
    }
    std::set<unsigned> lastTen;
    for (unsigned seed = saved - ReplayLibrary::LAST_KEPT + 1; seed <= saved; ++seed) {
        lastTen.insert(seed);
    }
    EXPECT_EQ(kept, lastTen) << "the newest ten are kept";
    EXPECT_FALSE(library.BestRun("survival-0"));
}

// A data folder in a shared place: a link planted at the name the game once wrote its replays
// through is not followed, and what killed writes left behind is gone after the next save.
TEST_F(ReplayLibraryTest, APlantedLinkIsNotWrittenThroughAndLeftoversGo) {
    fs::create_directories(dir);
    const fs::path victim = folder.Path() / "victim";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, dir / "best-survival-2.replay.partial");
    std::ofstream(dir / "run-000000000000001.replay.partial") << "killed half-way";
    ink::Replay replay;
    replay.start = "survival 2";
    ASSERT_TRUE(ReplayLibrary(dir).Save(replay, End(1, 2.0)));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    for (const auto& e : fs::directory_iterator(dir)) {
        EXPECT_FALSE(e.path().string().ends_with(".partial")) << e.path();
    }
    EXPECT_TRUE(ReplayLibrary(dir).BestRun("survival-2"));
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
