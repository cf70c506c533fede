#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Settings.h"
#include "game/model/PlayerOptions.h"

namespace {

constexpr int LOG_RUNS_KEPT = 5;

std::filesystem::path DataFolder(const Options& options) {
    return std::filesystem::path(ink::Settings::DefaultPath(options.dataDir.value_or("")))
        .parent_path();
}

// The headless demo and test runs: fixed-rate frames with no window.
int RunHeadless(const Options& options, Runtime& runtime) {
    std::ofstream trace;
    if (!options.trace.empty()) {
        trace.open(options.trace, std::ios::trunc);
        if (!trace) {
            ink::Log::Error("Cannot write the trace file ", options.trace, ".");
            return 1;
        }
    }
    ink::HeadlessLoop::Limits limits;
    limits.frameTime = 1.0f / float(options.fps);
    limits.frames = options.frames;
    // A headless run with no end set would never return; ten seconds is the demo.
    limits.seconds = options.frames || options.seconds ? options.seconds : 10.0;
    ink::HeadlessLoop::Run(runtime.World(), limits, trace.is_open() ? &trace : nullptr);
    if (!options.screenshot.empty()) {
        ink::Log::Warning("No screenshot saved to ", options.screenshot,
                          ": a headless run draws nothing");
    }
    std::printf("inkfire: %s\n",
                ink::Trace::Summary(ink::Trace::Snapshot(runtime.World())).c_str());
    return 0;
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
        ink::Log::OpenRotating(DataFolder(options) / "logs", LOG_RUNS_KEPT);
    }

    bool headless = options.headless;
    if (!headless) {
        std::string reason;
        if (!ink::Window::DisplayAvailable(reason)) {
            std::printf("inkfire: %s, running the headless demo\n", reason.c_str());
            headless = true;
        }
    }

    RuntimeConfig config;
    config.headless = headless;
    config.dev = options.dev;
    config.contentDir = options.contentDir;
    config.executableDir = std::filesystem::absolute(argv[0]).parent_path().string();
    config.dataDir = options.dataDir;
    if (options.dataDir && options.dataDir->empty()) {
        ink::Log::Info("--data-dir \"\": settings are kept in memory only; nothing is saved.");
        config.inMemorySettings = true;
    }
    config.seed = options.seed;
    config.inputScript = options.inputScript;
    config.bot = options.bot;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    if (!runtime) {
        std::fprintf(stderr, "inkfire: %s\n", error.c_str());
        return 1;
    }
    if (options.level) {
        if (!runtime->StartLevel(*options.level)) {
            std::fprintf(stderr, "inkfire: cannot start: the levels host scene did not load\n");
            return 1;
        }
    } else if (options.survival) {
        if (!runtime->StartSurvival(*options.survival)) {
            std::fprintf(stderr, "inkfire: cannot start: the survival host scene did not load\n");
            return 1;
        }
    } else {
        const std::string scene = options.scene.empty() ? Runtime::FirstScene() : options.scene;
        if (scene.empty() || !runtime->World().LoadSceneNow(scene)) {
            std::fprintf(stderr, "inkfire: cannot start: the scene \"%s\" did not load\n",
                         scene.c_str());
            return 1;
        }
    }
    if (!headless) {
        // The window opens as the player left it, unless the command line says otherwise.
        using Option = PlayerOptions::Option;
        ink::Window::Config window;
        window.fullscreen =
            options.fullscreen || (!options.windowed && PlayerOptions::IsOn(Option::FullScreen));
        window.width = int(PlayerOptions::Get(Option::WindowWidth));
        window.height = int(PlayerOptions::Get(Option::WindowHeight));
        if (runtime->OpenWindow(window, error)) {
            ink::MainLoop::Limits limits;
            if (options.frames) {
                limits.frames = *options.frames;
            }
            limits.seconds = options.seconds;
            limits.screenshot = options.screenshot;
            runtime->RunWindowed(limits);
            return 0;
        }
        std::printf("inkfire: cannot open a window (%s), running the headless demo\n",
                    error.c_str());
    }
    return RunHeadless(options, *runtime);
}
