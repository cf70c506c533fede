// What a busy survival match costs to draw: the arena with K live enemies (the spawner off and
// the bench topping the crowd up), the autopilot fighting, drawn into a real window at a given
// size, each frame waited for. Prints the frames per second, the CPU time a frame takes over
// every thread (the driver's too), the draw calls a frame and the GL driver, one JSON line per
// size, each in a process of its own, then each goal met or missed.
// Under Xvfb, or offscreen without a display, the driver is Mesa's software one
// (LP_NUM_THREADS sets its threads).
//
//   bench_match_render [--width W --height H [--screenshot PNG]] [--k K] [--seconds S]
//                      [--render-scale S] [--simple-shading 0|1]
//                      (each as a player's setting; else the game's default)
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/Runtime.h"
#include "bench/Crowd.h"
#include "bench/RunAgain.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenCapture.h"
#include "game/model/PlayerOptions.h"

namespace {

using Clock = std::chrono::steady_clock;

using namespace crowd_arena;

constexpr int BUSY = 60;
constexpr int MOST_DRAWS = 100;

// CPU time of every thread of the process, the driver's included: on a loaded machine a
// steadier measure of what a frame costs than the frame rate.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// What the player set; a negative number leaves the game's default.
struct PlayerSettings {
    float renderScale = -1.0f;
    float simpleShading = -1.0f;
};

int RunSize(int width, int height, int k, double seconds, const std::string& screenshot,
            const PlayerSettings& player) {
    // Without a display the window is drawn offscreen (SDL's offscreen driver).
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    RuntimeConfig config;
    config.headless = false;
    config.inMemorySettings = true;
    config.seed = SEED;
    config.bot = true;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    if (!runtime) {
        std::fprintf(stderr, "bench_match_render: %s\n", error.c_str());
        return 1;
    }
    // As a player sets them in the settings: the window's size, and the rest if given.
    using Option = PlayerOptions::Option;
    PlayerOptions::Set(Option::WindowWidth, float(width));
    PlayerOptions::Set(Option::WindowHeight, float(height));
    if (player.renderScale > 0.0f) {
        PlayerOptions::Set(Option::RenderScale, player.renderScale);
    }
    if (player.simpleShading >= 0.0f) {
        PlayerOptions::Set(Option::SimpleShading, player.simpleShading);
    }
    ink::Window::Config window;
    window.width = width;
    window.height = height;
    if (!runtime->OpenWindow(window, false, error)) {
        std::fprintf(stderr, "bench_match_render: %s\n", error.c_str());
        return 1;
    }
    if (!runtime->StartSurvival(LOCATION)) {
        return 1;
    }
    ink::World& world = runtime->World();
    ink::Window& shown = *runtime->GameWindow();
    const glm::ivec2 size = shown.DrawableSize();
    runtime->Render().SetViewport(size.x, size.y);
    runtime->Input().SetScreenSize(size.x, size.y);
    auto frame = [&] {
        runtime->Frame(FRAME);
        glFinish();
        shown.Present();
    };
    std::unique_ptr<Crowd> crowd = BringUp(world, size_t(k), frame);
    if (!crowd) {
        return 1;
    }
    const int frames = int(seconds / double(FRAME) + 0.5);
    double draws = 0.0;
    int mostDraws = 0;
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    for (int i = 0; i < frames; ++i) {
        crowd->Hold(size_t(k));
        frame();
        const int d = runtime->Render().LastFrame().drawCalls;
        draws += double(d);
        mostDraws = std::max(mostDraws, d);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ProcessCpuSeconds() - cpuStart;
    if (!screenshot.empty()) {
        // The frame-rate readout shows the draw calls too.
        runtime->UI().SetShowFrameRate(true);
        runtime->Frame(FRAME);
        ink::ScreenCapture::WriteBackBuffer(screenshot, size.x, size.y);
    }
    const nlohmann::json line = {
        {"width", size.x},
        {"height", size.y},
        {"K", k},
        {"render_scale", ink::RenderSettings::RenderScale()},
        {"simple_shading", ink::RenderSettings::SimpleShading()},
        {"fps", double(frames) / wall},
        {"cpu_ms", 1000.0 * cpu / double(frames)},
        {"mean_draws", draws / double(frames)},
        {"most_draws", mostDraws},
        {"renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER))},
    };
    std::printf("%s\n", line.dump().c_str());
    return 0;
}

void PrintGoals(const std::vector<std::string>& lines) {
    std::printf("\n");
    for (const std::string& text : lines) {
        const nlohmann::json r = nlohmann::json::parse(text, nullptr, false);
        if (!r.is_object()) {
            continue;
        }
        const std::string at =
            std::to_string(r.value("width", 0)) + "x" + std::to_string(r.value("height", 0));
        const int most = r.value("most_draws", -1);
        std::printf("goal  %-42s %7d  (at most %d)  %s\n",
                    (at + ", most draw calls a frame").c_str(), most, MOST_DRAWS,
                    most >= 0 && most <= MOST_DRAWS ? "met" : "MISSED");
        if (r.value("height", 0) == 720) {
            const double fps = r.value("fps", 0.0);
            std::printf("goal  %-42s %7.1f  (at least 60)  %s\n",
                        (at + ", frames a second").c_str(), fps, fps >= 60.0 ? "met" : "MISSED");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0;
    int height = 0;
    int k = BUSY;
    std::string seconds = "10";
    std::string screenshot;
    PlayerSettings player;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--width") && i + 1 < argc) {
            width = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--height") && i + 1 < argc) {
            height = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--k") && i + 1 < argc) {
            k = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = argv[++i];
        } else if (!std::strcmp(argv[i], "--render-scale") && i + 1 < argc) {
            player.renderScale = float(std::atof(argv[++i]));
        } else if (!std::strcmp(argv[i], "--simple-shading") && i + 1 < argc) {
            player.simpleShading = float(std::atof(argv[++i]));
        } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--width W --height H [--screenshot PNG]] [--k K] [--seconds S]\n"
                "         [--render-scale S] [--simple-shading 0|1]\n",
                argv[0]);
            return 2;
        }
    }
    if (width > 0 && height > 0) {
        return RunSize(width, height, k, std::atof(seconds.c_str()), screenshot, player);
    }
    bool ok = true;
    std::vector<std::string> lines;
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        ok = RunAgain(argv[0],
                      {"--width", std::to_string(w), "--height", std::to_string(h), "--k",
                       std::to_string(k), "--seconds", seconds, "--render-scale",
                       std::to_string(player.renderScale), "--simple-shading",
                       std::to_string(player.simpleShading)},
                      &lines) &&
             ok;
    }
    PrintGoals(lines);
    return ok ? 0 : 1;
}
