// A survival match held at K live enemies: the Fire Wars arena (location 5), its spawner
// switched off and the bench topping the crowd up at the arena's spawn points whenever one
// dies, the player kept alive. Idle, nobody touches the controls; fighting, the autopilot
// plays. One JSON line per K and mode, each run in a process of its own so its peak memory is
// its own, and last the table and each goal, met or missed (printed only: the figures depend
// on the machine). Each frame is timed twice: on the wall clock, which the goals are set in, and
// in the CPU time of the thread that runs it, which is what the frame costs when other programs
// share the machine (the two agree on a quiet one). How long a match takes to start is
// bench_match_start's.
//
//   bench_survival_crowd [--k K --mode idle|fighting] [--seconds S]
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "bench/Crowd.h"
#include "bench/RunAgain.h"
#include "engine/core/Profile.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/model/GameModel.h"

namespace {

using Clock = std::chrono::steady_clock;

using namespace crowd_arena;

constexpr int CROWDS[] = {10, 50, 100, 200, 400, 800};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// This thread's CPU time so far, in milliseconds.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory is
// freed.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Takes a copy because it sorts, and the caller still needs the frame times in order. The rank is
// cut to a whole index: 250 values at 0.99 give 247.5, so index 247, the third largest. The clamp
// keeps p = 1 inside the vector.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Averages the half-open range from `from` up to but not including `to`, which must not pass the
// end. An empty range gives 0 instead of a division by zero.
double Mean(const std::vector<double>& values, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += values[i];
    }
    return to > from ? sum / double(to - from) : 0.0;
}

std::unique_ptr<Runtime> MakeRuntime(bool bot) {
    RuntimeConfig config;
    config.headless = true;
    config.inMemorySettings = true;
    config.seed = SEED;
    config.bot = bot;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    if (!runtime) {
        std::fprintf(stderr, "bench_survival_crowd: %s\n", error.c_str());
    }
    return runtime;
}

// The bodies the dead leave, by the names of their templates' roots.
int CountRagdolls(const ink::World& world) {
    int count = 0;
    for (const ink::Entity* root : world.Roots()) {
        count += root->Name() == "Ragdoll" || root->Name() == "SpiderRagdoll";
    }
    return count;
}

int RunCrowd(int k, const std::string& mode, double seconds) {
    std::unique_ptr<Runtime> runtime = MakeRuntime(mode == "fighting");
    if (!runtime || !runtime->StartSurvival(LOCATION)) {
        return 1;
    }
    ink::World& world = runtime->World();
    std::unique_ptr<Crowd> crowd = BringUp(world, size_t(k), [&] { world.Frame(FRAME); });
    if (!crowd) {
        return 1;
    }

    ink::Profile::SetEnabled(true);
    ink::Profile::Reset();
    const int frames = int(seconds / double(FRAME) + 0.5);
    std::vector<double> times;
    std::vector<double> cpuTimes;
    times.reserve(size_t(frames));
    cpuTimes.reserve(size_t(frames));
    double liveSum = 0.0;
    for (int i = 0; i < frames; ++i) {
        crowd->Hold(size_t(k));
        liveSum += double(crowd->Live());
        const Clock::time_point start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        world.Frame(FRAME);
        times.push_back(Ms(Clock::now() - start));
        cpuTimes.push_back(ThreadCpuMs() - cpuStart);
    }

    const double total = Mean(times, 0, times.size()) * double(times.size());
    nlohmann::json split = nlohmann::json::object();
    double engine = 0.0;
    for (size_t p = 0; p < ink::Profile::PART_COUNT; ++p) {
        const double ms = ink::Profile::Totals()[p] * 1000.0 / double(times.size());
        split[ink::Profile::PART_NAMES[p]] = ms;
        engine += ms;
    }
    split["game"] = total / double(times.size()) - engine;
    const size_t third = times.size() / 3;
    const ink::PhysicsWorld* physics = world.GetSystem<ink::PhysicsWorld>();
    nlohmann::json line = {
        {"K", k},
        {"mode", mode},
        {"mean_ms", Mean(times, 0, times.size())},
        {"p99_ms", Percentile(times, 0.99)},
        {"first_third_mean_ms", Mean(times, 0, third)},
        {"last_third_mean_ms", Mean(times, times.size() - third, times.size())},
        {"cpu_mean_ms", Mean(cpuTimes, 0, cpuTimes.size())},
        {"cpu_p99_ms", Percentile(cpuTimes, 0.99)},
        {"cpu_first_third_mean_ms", Mean(cpuTimes, 0, third)},
        {"cpu_last_third_mean_ms", Mean(cpuTimes, cpuTimes.size() - third, cpuTimes.size())},
        {"mean_live", liveSum / double(frames)},
        {"kills", GameModel::Kills},
        {"rigid_bodies", physics ? physics->BodyCount() : 0},
        {"ragdolls", CountRagdolls(world)},
        {"rss_mb", PeakRssMb()},
        {"split_ms", split},
    };
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    return 0;
}

// The crowd table, then each goal with the figure that meets or misses it.
void PrintGoals(const std::vector<std::string>& lines) {
    std::vector<nlohmann::json> results;
    for (const std::string& line : lines) {
        nlohmann::json result = nlohmann::json::parse(line, nullptr, false);
        if (result.is_object()) {
            results.push_back(std::move(result));
        }
    }
    auto crowd = [&](int k, const char* mode) -> const nlohmann::json* {
        for (const nlohmann::json& r : results) {
            if (r.value("K", -1) == k && r.value("mode", "") == mode) {
                return &r;
            }
        }
        return nullptr;
    };
    auto figure = [](const nlohmann::json* r, const std::string& key) {
        return r ? r->value(key, 0.0) : -1.0;
    };
    std::printf("\n%5s  %-20s %-20s %-20s %s\n", "live", "idle ms (p99)", "fighting ms (p99)",
                "fighting CPU ms (p99)", "peak RSS MB (idle/fighting)");
    for (int k : CROWDS) {
        const nlohmann::json* idle = crowd(k, "idle");
        const nlohmann::json* fighting = crowd(k, "fighting");
        std::printf("%5d  %6.2f (%6.2f)      %6.2f (%6.2f)      %6.2f (%6.2f)      %5.1f / %5.1f\n",
                    k, figure(idle, "mean_ms"), figure(idle, "p99_ms"), figure(fighting, "mean_ms"),
                    figure(fighting, "p99_ms"), figure(fighting, "cpu_mean_ms"),
                    figure(fighting, "cpu_p99_ms"), figure(idle, "rss_mb"),
                    figure(fighting, "rss_mb"));
    }
    const nlohmann::json* f50 = crowd(50, "fighting");
    const nlohmann::json* f200 = crowd(200, "fighting");
    const nlohmann::json* f400 = crowd(400, "fighting");
    const nlohmann::json* f800 = crowd(800, "fighting");
    auto goal = [](const std::string& what, double value, double most) {
        std::printf("goal  %-50s %7.2f  (at most %.2f)  %s\n", what.c_str(), value, most,
                    value >= 0.0 && value <= most ? "met" : "MISSED");
    };
    // The frame times' goals, read on one clock: "" for the wall's, "cpu_" for the thread's.
    auto timeGoals = [&](const std::string& clock, const std::string& said) {
        const double mean800 = figure(f800, clock + "mean_ms");
        const double first800 = figure(f800, clock + "first_third_mean_ms");
        const double mean200 = figure(f200, clock + "mean_ms");
        const double mean50 = figure(f50, clock + "mean_ms");
        const double first200 = figure(f200, clock + "first_third_mean_ms");
        goal("200 fighting, mean ms a frame" + said, mean200, 4.0);
        goal("200 fighting, p99 ms a frame" + said, figure(f200, clock + "p99_ms"), 8.0);
        goal("200 fighting, last third over first third" + said,
             first200 > 0.0 ? figure(f200, clock + "last_third_mean_ms") / first200 : -1.0, 1.1);
        goal("50 fighting, mean ms a frame" + said, mean50, 1.0);
        goal("200 fighting over 50 fighting" + said, mean50 > 0.0 ? mean200 / mean50 : -1.0, 4.5);
        goal("400 fighting, mean ms a frame" + said, figure(f400, clock + "mean_ms"), 4.0);
        goal("400 fighting, p99 ms a frame" + said, figure(f400, clock + "p99_ms"), 8.0);
        goal("800 fighting, mean ms a frame" + said, mean800, 9.0);
        goal("800 fighting over 200 fighting" + said, mean200 > 0.0 ? mean800 / mean200 : -1.0,
             4.5);
        goal("800 fighting, last third over first third" + said,
             first800 > 0.0 ? figure(f800, clock + "last_third_mean_ms") / first800 : -1.0, 1.1);
    };
    std::printf("\n");
    timeGoals("", "");
    goal("200 live, peak RSS MB",
         std::max(figure(crowd(200, "idle"), "rss_mb"), figure(f200, "rss_mb")), 48.0);
    // On a machine other programs share, the wall clock also counts their turns.
    std::printf("\n");
    timeGoals("cpu_", " (CPU)");
}

}  // namespace

int main(int argc, char** argv) {
    int k = -1;
    std::string mode;
    std::string seconds = "30";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--k") && i + 1 < argc) {
            k = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--mode") && i + 1 < argc) {
            mode = argv[++i];
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--k K --mode idle|fighting] [--seconds S]\n", argv[0]);
            return 2;
        }
    }
    if (k >= 0) {
        if (mode != "idle" && mode != "fighting") {
            std::fprintf(stderr, "bench_survival_crowd: --mode is idle or fighting\n");
            return 2;
        }
        return RunCrowd(k, mode, std::atof(seconds.c_str()));
    }
    bool ok = true;
    std::vector<std::string> lines;
    for (int count : CROWDS) {
        for (const char* m : {"idle", "fighting"}) {
            ok =
                RunAgain(argv[0], {"--k", std::to_string(count), "--mode", m, "--seconds", seconds},
                         &lines) &&
                ok;
        }
    }
    PrintGoals(lines);
    return ok ? 0 : 1;
}
