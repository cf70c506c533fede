#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>

#include "app/MatchRecording.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Trace.h"
#include "engine/input/InputBindings.h"
#include "engine/input/Replay.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Settings.h"
#include "game/bot/BotSkill.h"
#include "game/flow/GameController.h"
#include "game/model/GameModel.h"
#include "game/model/PlayerOptions.h"

namespace {

constexpr int LOG_RUNS_KEPT = 5;
// The demo's match: at most this long, with a line of how it goes this often.
constexpr double DEMO_SECONDS = 240.0;
constexpr double DEMO_REPORT_EVERY = 30.0;

// `--data-dir ""`: nothing of the run is kept on disk.
bool InMemory(const Options& options) {
    return options.dataDir && options.dataDir->empty();
}

std::filesystem::path DataFolder(const Options& options) {
    return std::filesystem::path(ink::Settings::DefaultPath(options.dataDir.value_or("")))
        .parent_path();
}

// The headless demo and test runs: fixed-rate frames with no window, or a replay's frames.
int RunHeadless(const Options& options, Runtime& runtime, std::ostream* trace,
                std::function<bool(float&)> clock = nullptr) {
    ink::HeadlessLoop::Limits limits;
    limits.frameTime = 1.0f / float(options.fps);
    limits.frames = options.frames;
    // A headless run with no end set would never return: it stops after ten seconds.
    limits.seconds = options.frames || options.seconds || clock ? options.seconds : 10.0;
    limits.clock = runtime.Clock(std::move(clock));
    ink::HeadlessLoop::Run(runtime.World(), limits, trace);
    if (!options.screenshot.empty()) {
        ink::Log::Warning("No screenshot saved to ", options.screenshot,
                          ": a headless run draws nothing");
    }
    std::printf("inkfire: %s\n",
                ink::Trace::Summary(ink::Trace::Snapshot(runtime.World())).c_str());
    return 0;
}

// Nothing on the command line says what to run: without a display that is the demo.
bool NothingAskedFor(const Options& options) {
    return options.scene.empty() && !options.survival && !options.level && !options.frames &&
           !options.seconds && options.replay.empty() && options.inputScript.empty();
}

// The demo is a survival match the autopilot plays at the seed's location, kept in memory so
// the autopilot's score never becomes the player's best.
void MakeDemo(Options& options) {
    options.survival = int(*options.seed % unsigned(GameController::LOCATION_COUNT));
    options.bot = true;
    options.dataDir = "";
    options.seconds = DEMO_SECONDS;
    std::printf("inkfire: the autopilot plays survival location %d (seed %u)\n", *options.survival,
                *options.seed);
}

// Fixed frames that print how the demo goes now and then, and stop soon after the match is over
// (the run's own summary line then tells the end).
std::function<bool(float&)> DemoClock(Runtime& runtime, float frameTime) {
    return [&runtime, frameTime, checked = 0L](float& dt) mutable {
        dt = frameTime;
        const long second = long(runtime.World().Time().time);
        if (second == checked) {
            return true;
        }
        checked = second;
        const nlohmann::json snapshot = ink::Trace::Snapshot(runtime.World());
        if (snapshot.value("outcome", std::string()) != "playing") {
            return false;
        }
        if (second % long(DEMO_REPORT_EVERY) == 0) {
            std::printf("inkfire: %s\n", ink::Trace::Summary(snapshot).c_str());
        }
        return true;
    };
}

bool Start(Runtime& runtime, const Options& options) {
    if (options.level) {
        if (!runtime.StartLevel(*options.level)) {
            std::fprintf(stderr, "inkfire: cannot start: the levels host scene did not load\n");
            return false;
        }
    } else if (options.survival) {
        if (!runtime.StartSurvival(*options.survival)) {
            std::fprintf(stderr, "inkfire: cannot start: the survival host scene did not load\n");
            return false;
        }
    } else {
        const std::string scene = options.scene.empty() ? Runtime::FirstScene() : options.scene;
        if (scene.empty() || !runtime.World().LoadSceneNow(scene)) {
            std::fprintf(stderr, "inkfire: cannot start: the scene \"%s\" did not load\n",
                         scene.c_str());
            return false;
        }
    }
    return true;
}

// A replay's frames as the clock of a run, with the recorded pauses raised where they were.
std::function<bool(float&)> ReplayClock(ink::ReplayPlayer& player, ink::InputSystem& input) {
    return [&player, &input](float& dt) {
        bool pause = false;
        if (!player.BeginFrame(input, dt, pause)) {
            return false;
        }
        if (pause) {
            ink::Application::RequestPause();
        }
        return true;
    };
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<Options> parsed =
        Options::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "inkfire: %s\n", error.c_str());
        return 2;
    }
    Options options = *parsed;
    if (options.help) {
        std::fputs(Options::Usage(), stdout);
        return 0;
    }
    ink::Log::SetVerbose(options.verbose);
    if (!options.log.empty()) {
        if (!ink::Log::OpenFile(options.log)) {
            return 1;
        }
    } else {
        // The last few runs' logs stay in the data folder, for a player to attach to a report.
        if (!InMemory(options)) {
            ink::Log::OpenRotating(DataFolder(options) / "logs", LOG_RUNS_KEPT);
        }
    }

    bool headless = options.headless;
    bool demo = false;
    if (!headless) {
        std::string reason;
        if (!ink::Window::DisplayAvailable(reason)) {
            std::printf("inkfire: %s, running the headless demo\n", reason.c_str());
            headless = true;
            demo = NothingAskedFor(options);
        }
    }

    RuntimeConfig config;
    config.headless = headless;
    config.dev = options.dev;
    config.contentDir = options.contentDir;
    config.executableDir = std::filesystem::absolute(argv[0]).parent_path().string();
    config.dataDir = options.dataDir;
    config.inputScript = options.inputScript;
    config.bot = options.bot;

    std::optional<ink::Replay> replay;
    if (!options.replay.empty()) {
        // Read against the content's bindings, as an input script is: a name they do not
        // define is a bad line.
        const std::optional<ink::InputBindings> bindings = config.UseContent(error);
        if (!bindings) {
            std::fprintf(stderr, "inkfire: %s\n", error.c_str());
            return 1;
        }
        const ink::InputNames names = bindings->Names();
        replay = ink::Replay::Load(options.replay, error, &names);
        if (!replay) {
            std::fprintf(stderr, "inkfire: %s\n", error.c_str());
            return 1;
        }
        options.seed = replay->seed;
    } else if (!options.seed) {
        // Every run is seeded, so its replay can repeat it.
        options.seed = std::random_device()();
    }
    if (demo) {
        MakeDemo(options);
        config.bot = options.bot;
        config.dataDir = options.dataDir;
    }
    if (options.dataDir && options.dataDir->empty()) {
        ink::Log::Info("--data-dir \"\": settings are kept in memory only; nothing is saved.");
        config.inMemorySettings = true;
    }
    config.seed = options.seed;
    config.botSkill = *BotSkill::Named(options.botSkill);
    if (replay) {
        config.PlayBack(*replay);
    }
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    if (!runtime) {
        std::fprintf(stderr, "inkfire: %s\n", error.c_str());
        return 1;
    }
    const std::string contentVersion = ink::Resources::ContentVersion();
    if (replay && replay->contentVersion != contentVersion) {
        std::fprintf(stderr,
                     "inkfire: %s was recorded with other content (version %s; this game has "
                     "%s), so it cannot be played\n",
                     options.replay.c_str(), replay->contentVersion.c_str(),
                     contentVersion.c_str());
        return 1;
    }
    std::ofstream traceFile;
    if (!options.trace.empty()) {
        traceFile.open(options.trace, std::ios::trunc);
        if (!traceFile) {
            ink::Log::Error("Cannot write the trace file ", options.trace, ".");
            return 1;
        }
    }
    std::ostream* trace = traceFile.is_open() ? &traceFile : nullptr;
    if (replay) {
        runtime->Matches().PlayBack(*replay);
        if (!runtime->StartMatch(replay->start)) {
            std::fprintf(stderr, "inkfire: %s: cannot start \"%s\"\n", options.replay.c_str(),
                         replay->start.c_str());
            return 1;
        }
    } else if (!Start(*runtime, options)) {
        return 1;
    }

    std::unique_ptr<ink::ReplayPlayer> player;
    if (replay) {
        ink::Application::SetReplaying(true);
        player = std::make_unique<ink::ReplayPlayer>(*replay);
        player->AddSourcesTo(runtime->Input());
    }

    int result = -1;
    if (!headless) {
        // The window opens as the player left it, unless the command line says otherwise.
        using Option = PlayerOptions::Option;
        ink::Window::Config window;
        window.fullscreen =
            options.fullscreen || (!options.windowed && PlayerOptions::IsOn(Option::FullScreen));
        window.width = int(PlayerOptions::Get(Option::WindowWidth));
        window.height = int(PlayerOptions::Get(Option::WindowHeight));
        if (runtime->OpenWindow(window, !replay, error)) {
            ink::MainLoop::Limits limits;
            if (options.frames) {
                limits.frames = *options.frames;
            }
            limits.seconds = options.seconds;
            limits.screenshot = options.screenshot;
            limits.trace = trace;
            if (player) {
                limits.frameTime = ReplayClock(*player, runtime->Input());
                // The replay's last frame ends the run as a frame limit does, so that frame is
                // the one a screenshot saves.
                const long replayFrames = long(replay->frames.size());
                limits.frames = std::min(limits.frames.value_or(replayFrames), replayFrames);
            }
            runtime->RunWindowed(limits);
            result = 0;
        } else {
            std::printf("inkfire: cannot open a window (%s), running the headless demo\n",
                        error.c_str());
        }
    }
    if (result < 0) {
        std::function<bool(float&)> clock;
        if (player) {
            clock = ReplayClock(*player, runtime->Input());
        } else if (demo) {
            clock = DemoClock(*runtime, 1.0f / float(options.fps));
        }
        result = RunHeadless(options, *runtime, trace, std::move(clock));
    }
    // The match the run ends in is over too.
    runtime->Matches().Finish();
    return result;
}
