// How long a match takes to start: for each survival location and a level, the longest frame of
// the first second of a first and of a second match in one run of the game, in a first run (an
// empty data folder, as on a new machine) and in a later run that finds what the first kept.
// The sound device is real (OpenAL's output that plays to nowhere), so sounds are made as a
// player's machine makes them. One JSON line per place and run, each run a process of its own,
// three sittings of each, then the worst of each and the goal, met or missed.
//
//   bench_match_start [--place survival:N|level:N --data-dir D]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "bench/RunAgain.h"
#include "engine/core/World.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES = 60;
constexpr unsigned SEED = 7;
// The largest level of the campaign.
constexpr int LEVEL = 20;
// Each place and run is measured this many times, in a process of its own each time.
constexpr int SITTINGS = 3;
// Two frames at 60 Hz.
constexpr double MOST_MS = 33.0;

struct Place {
    bool survival = true;
    int index = 0;

    std::string Name() const {
        return (survival ? "SurvivalLevel" : "Level") + std::to_string(index);
    }
    std::string Arg() const { return (survival ? "survival:" : "level:") + std::to_string(index); }
};

bool ParsePlace(const std::string& text, Place& out) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string kind = text.substr(0, colon);
    out.survival = kind == "survival";
    out.index = std::atoi(text.c_str() + colon + 1);
    return kind == "survival" || kind == "level";
}

// The longest frame of the first second of a match, the host scene's load included: the location
// coming in, the player placed, the music starting.
double FirstFramesOfMatch(Runtime& runtime, const Place& place) {
    double longest = 0.0;
    Clock::time_point start = Clock::now();
    if (!(place.survival ? runtime.StartSurvival(place.index) : runtime.StartLevel(place.index))) {
        return -1.0;
    }
    for (int i = 0; i < FRAMES; ++i) {
        runtime.World().Frame(FRAME);
        const Clock::time_point end = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(end - start).count());
        start = end;
    }
    return longest;
}

// The worst of the sittings for each place and run, then the goal: no match's first second has
// a frame longer than two frames at 60 Hz.
void PrintGoals(const std::vector<std::string>& lines) {
    std::map<std::string, double> worst;
    for (const std::string& text : lines) {
        const nlohmann::json r = nlohmann::json::parse(text, nullptr, false);
        if (!r.is_object()) {
            continue;
        }
        const std::string run = r.value("run", "");
        for (const char* match : {"first_match_ms", "second_match_ms"}) {
            double& w = worst[r.value("match_start", "") + " " + run + " run, " +
                              (match[0] == 'f' ? "first" : "second") + " match"];
            w = std::max(w, r.value(match, 0.0));
        }
    }
    std::printf("\nworst of %d, longest frame of the first second, ms\n", SITTINGS);
    double most = -1.0;
    for (const auto& [what, ms] : worst) {
        std::printf("  %-42s %7.2f\n", what.c_str(), ms);
        most = std::max(most, ms);
    }
    std::printf("\ngoal  %-42s %7.2f  (at most %.2f)  %s\n",
                "longest frame, any match's first second", most, MOST_MS,
                most >= 0.0 && most <= MOST_MS ? "met" : "MISSED");
}

int RunPlace(const Place& place, const std::string& dataDir) {
    std::error_code error;
    const bool later = std::filesystem::exists(dataDir, error);
    // OpenAL's own output that plays to nowhere: sounds take the path they take with speakers.
    setenv("ALSOFT_DRIVERS", "null", 1);
    RuntimeConfig config;
    config.headless = false;
    config.dataDir = dataDir;
    config.seed = SEED;
    std::string message;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, message);
    if (!runtime) {
        std::fprintf(stderr, "bench_match_start: %s\n", message.c_str());
        return 1;
    }
    const double first = FirstFramesOfMatch(*runtime, place);
    const double second = FirstFramesOfMatch(*runtime, place);
    if (first < 0.0 || second < 0.0) {
        std::fprintf(stderr, "bench_match_start: %s did not load\n", place.Name().c_str());
        return 1;
    }
    const nlohmann::json line = {{"match_start", place.Name()},
                                 {"run", later ? "later" : "first"},
                                 {"first_match_ms", first},
                                 {"second_match_ms", second}};
    std::printf("%s\n", line.dump().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string placeArg;
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--place") && i + 1 < argc) {
            placeArg = argv[++i];
        } else if (!std::strcmp(argv[i], "--data-dir") && i + 1 < argc) {
            dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--place survival:N|level:N --data-dir D]\n", argv[0]);
            return 2;
        }
    }
    if (!placeArg.empty()) {
        Place place;
        if (!ParsePlace(placeArg, place) || dataDir.empty()) {
            std::fprintf(stderr,
                         "bench_match_start: --place survival:N or level:N, and "
                         "--data-dir\n");
            return 2;
        }
        return RunPlace(place, dataDir);
    }
    std::vector<Place> places;
    for (int location = 0; location < 6; ++location) {
        places.push_back({true, location});
    }
    places.push_back({false, LEVEL});
    bool ok = true;
    std::vector<std::string> lines;
    for (int sitting = 0; sitting < SITTINGS; ++sitting) {
        for (const Place& place : places) {
            const std::filesystem::path folder =
                std::filesystem::temp_directory_path() /
                ("inkfire-bench-start-" + std::to_string(getpid()) + "-" + place.Name());
            std::filesystem::remove_all(folder);
            // A first run on a new machine, then a later one that finds what the first kept.
            for (int run = 0; run < 2; ++run) {
                ok = RunAgain(argv[0], {"--place", place.Arg(), "--data-dir", folder.string()},
                              &lines) &&
                     ok;
            }
            std::filesystem::remove_all(folder);
        }
    }
    PrintGoals(lines);
    return ok ? 0 : 1;
}