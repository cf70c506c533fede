// A survival match held at K live enemies: the Fire Wars arena (location 5), its spawner
// switched off and the bench topping the crowd up at the arena's spawn points whenever one
// dies, the player kept alive. Idle, nobody touches the controls; fighting, the autopilot
// plays. One JSON line per K and mode, each run in a process of its own so its peak memory is
// its own. How long a match takes to start is bench_match_start's.
//
//   bench_survival_crowd [--k K --mode idle|fighting] [--seconds S]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "bench/RunAgain.h"
#include "engine/core/Profile.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/factory/GameFactory.h"
#include "game/model/GameModel.h"
#include "game/world/EnemySpawner.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LOCATION = 5;
constexpr float FRAME = 1.0f / 60.0f;
// The arena settles and the crowd is brought up to K before anything is measured.
constexpr float WARM_UP_SECONDS = 3.0f;
constexpr unsigned SEED = 7;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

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

// Keeps K enemies alive at the arena's spawn points, in the arena's own mix of brawlers and
// gunmen.
class Crowd {
public:
    explicit Crowd(ink::World& world) {
        for (EnemySpawner* spawner : world.FindObjectsOfType<EnemySpawner>()) {
            spawner->SetEnabled(false);
            for (ink::Entity* point : spawner->GetEntity().Children()) {
                _points.push_back(point->GetTransform().Position());
            }
        }
    }

    bool HasPoints() const { return !_points.empty(); }

    void Hold(size_t k) {
        std::erase_if(_enemies, [](const ink::Handle<ink::Entity>& e) { return !e; });
        while (_enemies.size() < k) {
            const glm::vec3& at = _points[_next % _points.size()];
            ink::Entity* enemy =
                _next % 3 == 0 ? GameFactory::CreateEnemyMelee(at) : GameFactory::CreateEnemy(at);
            ++_next;
            if (!enemy) {
                return;
            }
            _enemies.emplace_back(enemy);
        }
    }

    size_t Live() const { return _enemies.size(); }

private:
    std::vector<glm::vec3> _points;
    std::vector<ink::Handle<ink::Entity>> _enemies;
    size_t _next = 0;
};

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
    GameModel::GodMode = true;
    while (world.Time().time < 0.5) {
        world.Frame(FRAME);
    }
    Crowd crowd(world);
    if (!crowd.HasPoints()) {
        std::fprintf(stderr, "bench_survival_crowd: the arena has no spawn points\n");
        return 1;
    }
    while (world.Time().time < WARM_UP_SECONDS) {
        crowd.Hold(size_t(k));
        world.Frame(FRAME);
    }

    ink::Profile::SetEnabled(true);
    ink::Profile::Reset();
    const int frames = int(seconds / double(FRAME) + 0.5);
    std::vector<double> times;
    times.reserve(size_t(frames));
    double liveSum = 0.0;
    for (int i = 0; i < frames; ++i) {
        crowd.Hold(size_t(k));
        liveSum += double(crowd.Live());
        const Clock::time_point start = Clock::now();
        world.Frame(FRAME);
        times.push_back(Ms(Clock::now() - start));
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
    for (const char* count : {"10", "50", "100", "200"}) {
        for (const char* m : {"idle", "fighting"}) {
            ok = RunAgain(argv[0], {"--k", count, "--mode", m, "--seconds", seconds}) && ok;
        }
    }
    return ok ? 0 : 1;
}
