// The chase workload: a player circling the middle of a 100 m arena, casting volleys of rays,
// and N chasers that look at it, ask the navmesh for paths and collide-and-slide after it.
// Everything goes through the engine the way the game uses it: entities, box colliders,
// character movers, Physics::Raycast, NavWorld paths and World::Frame. One JSON line per N;
// without --n it runs N = 10, 50 and 200, each in a process of its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/ChaseLayout.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using ink::bench::ChaseLayout;

// Must cover at least five simulated seconds: Run subtracts that many frames from the total to
// find where the last five seconds begin.
constexpr int STEPS = 1000;
constexpr float GRAVITY = 9.8f;
// Speed over turn rate is the radius of the player's path: 3.0 / 0.3 = 10 m. It has to match
// ChaseLayout::PLAYER_CIRCLE_RADIUS, since the generated obstacles keep clear of that circle.
constexpr float PLAYER_SPEED = 3.0f;
constexpr float PLAYER_TURN = 0.3f;  // rad/s
constexpr float VOLLEY_EVERY = 0.03f;
constexpr int VOLLEY_RAYS = 17;
// Longer than the floor's diagonal of about 141 m, so the length does not cut a ray short inside
// the arena.
constexpr float VOLLEY_LENGTH = 300.0f;
constexpr float ENEMY_SPEED = 5.0f;
constexpr int PATH_EVERY = 25;
constexpr float WAYPOINT_REACHED = 0.5f;
constexpr float HOLD_DISTANCE = 8.0f;

// One set of totals for the whole run, owned by Run and shared by the player and the enemies
// through pointers.
struct Counters {
    long rays = 0;
    long rayHits = 0;
    long sightRays = 0;
    long sightClear = 0;
    long paths = 0;
    long emptyPaths = 0;
};

float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The centre is half the height above the entity's position, so that position is where the feet
// are.
ink::CharacterMover* MakeMover(ink::World& world, const char* name, const glm::vec3& feet) {
    ink::Entity* e = world.CreateEntity(name);
    e->GetTransform().SetPosition(feet);
    auto* mover = e->AddComponent<ink::CharacterMover>();
    mover->SetRadius(0.4f);
    mover->SetHeight(1.8f);
    mover->SetCenter({0, 0.9f, 0});
    return mover;
}

// Falls under gravity while off the ground.
class Faller : public ink::Component {
protected:
    // `horizontal` is a velocity, and the fall speed counts downwards. The ground test reads the
    // state before this step's move. Off the ground, a 0.02 s step adds 0.196 m/s.
    void Fall(ink::CharacterMover& mover, const glm::vec3& horizontal) {
        const float dt = ink::Time::DeltaTime();
        _fallSpeed = mover.IsGrounded() ? 0.0f : _fallSpeed + GRAVITY * dt;
        mover.Move(horizontal * dt + glm::vec3(0, -_fallSpeed * dt, 0));
    }

private:
    float _fallSpeed = 0.0f;
};

class ChasePlayer : public Faller {
public:
    // Run sets these pointers after adding the component and before the first frame; FixedUpdate
    // uses them without a check.
    Counters* counters = nullptr;
    ink::CharacterMover* mover = nullptr;

protected:
    // The step moves along the old heading and turns afterwards, so the volleys go out along the
    // new one.
    void FixedUpdate() override {
        const float dt = ink::Time::DeltaTime();
        const glm::vec3 heading(std::cos(_heading), 0, std::sin(_heading));
        Fall(*mover, heading * PLAYER_SPEED);
        _heading += PLAYER_TURN * dt;
        _time += dt;
        // A loop, so a step longer than the interval fires every volley that is due. With 0.02 s
        // steps, the volleys due at 0, 0.03 and 0.06 go out in steps 1, 2 and 3; the small
        // tolerance keeps rounding from delaying the third.
        while (_nextVolley <= _time + 1e-6f) {
            Volley();
            _nextVolley += VOLLEY_EVERY;
        }
    }

private:
    void Volley() {
        const glm::vec3 origin = GetTransform().Position();
        const glm::vec3 heading(std::cos(_heading), 0, std::sin(_heading));
        // The rays are parallel and start 0.1 to 1.7 m above the feet, within the mover's 1.8 m
        // height.
        for (int k = 0; k < VOLLEY_RAYS; ++k) {
            ink::RaycastHit hit;
            ++counters->rays;
            if (ink::Physics::Raycast(origin + glm::vec3(0, 0.1f * float(k + 1), 0), heading, hit,
                                      VOLLEY_LENGTH)) {
                ++counters->rayHits;
            }
        }
    }

    float _heading = 0.0f;
    float _time = 0.0f;
    float _nextVolley = 0.0f;
};

class ChaseEnemy : public Faller {
public:
    Counters* counters = nullptr;
    ink::CharacterMover* mover = nullptr;
    ink::CharacterMover* player = nullptr;
    ink::NavWorld* nav = nullptr;
    // Spreads the path requests over the frames, so it should differ from enemy to enemy.
    int index = 0;

protected:
    void FixedUpdate() override {
        const glm::vec3 position = GetTransform().Position();
        const glm::vec3 target = player->WorldCenter();

        // At 2 m the eye is above the enemy's own 1.8 m shape.
        const glm::vec3 eye = position + glm::vec3(0, 2, 0);
        ink::RaycastHit hit;
        ++counters->sightRays;
        // The ray ends at the player's centre. Sight is clear only if the hit is the player's
        // mover and not an obstacle or another enemy on the way.
        if (ink::Physics::Raycast(eye, target - eye, hit, glm::distance(eye, target)) &&
            hit.collider == player) {
            ++counters->sightClear;
        }

        // Each enemy asks once in 25 frames, at a moment set by its index: when the frame count
        // less one is 3, enemies 22, 47, 72 and so on ask. With 200 enemies that is 8 requests a
        // frame instead of 200 at once.
        if ((ink::Time::FrameCount() - 1 + index) % PATH_EVERY == 0) {
            ++counters->paths;
            if (nav->FindPath(position, player->GetTransform().Position(), _path) &&
                _path.size() > 1) {
                // The first point is where the path starts, so walking begins with the second.
                _path.erase(_path.begin());
                _hasPath = true;
            } else {
                // _hasPath stays true after the first success, so it is the emptied path that
                // keeps the enemy standing until its next request.
                _path.clear();
                ++counters->emptyPaths;
            }
        }

        // Besides moving on to the next waypoint, this leaves the front one at least 0.5 m away on
        // the ground, so the normalize below never gets a zero vector.
        while (!_path.empty() && HorizontalDistance(_path.front(), position) < WAYPOINT_REACHED) {
            _path.erase(_path.begin());
        }
        glm::vec3 walk(0.0f);
        // An enemy that holds still casts its sight ray, asks for paths and goes through Fall, so
        // it keeps costing time when near the player.
        const bool holding =
            HorizontalDistance(position, player->GetTransform().Position()) < HOLD_DISTANCE;
        if (_hasPath && !_path.empty() && !holding) {
            const glm::vec3 to = _path.front() - position;
            walk = glm::normalize(glm::vec3(to.x, 0, to.z)) * ENEMY_SPEED;
        }
        Fall(*mover, walk);
    }

private:
    std::vector<glm::vec3> _path;
    bool _hasPath = false;
};

// Linux gives ru_maxrss in kilobytes. It is the peak of the process's whole life and never goes
// down, so two values of N in one process would blur.
long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Averages the half-open range from `from` to `to`; an empty range gives 0.
double Mean(const std::vector<double>& v, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += v[i];
    }
    return to > from ? sum / double(to - from) : 0.0;
}

// The navmesh is built before the characters are created, so it is made from the arena alone.
// Building it and running the frames are timed apart.
int Run(int n, const std::string& layoutPath) {
    ChaseLayout layout;
    std::string error;
    if (!ChaseLayout::Load(layoutPath, layout, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Enemy i takes spawn i, so N cannot exceed the number of spawn points in the file. Zero is
    // allowed and runs the player alone.
    if (n < 0 || n > int(layout.spawns.size())) {
        std::fprintf(stderr, "N must be between 0 and %zu\n", layout.spawns.size());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };

    ink::World world;
    ink::NavWorld& nav = world.AddSystem(std::make_unique<ink::NavWorld>());
    world.AddSystem(std::make_unique<ink::PhysicsWorld>());
    layout.Build(world);
    ink::Entity* settings = world.CreateEntity("NavMeshSettings");
    auto* navSettings = settings->AddComponent<ink::NavMeshSettings>();
    navSettings->SetAgent(0.5f, 2.0f, 0.9f, 45.0f);
    navSettings->SetCells(0.3f, 0.2f);

    std::vector<double> builds;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        if (!nav.Build(world)) {
            std::fprintf(stderr, "the navmesh did not build\n");
            return 1;
        }
        builds.push_back(ms(Clock::now() - start));
    }
    // After sorting, builds[1] is the median of the three, so one slow build does not reach the
    // report.
    std::sort(builds.begin(), builds.end());

    Counters counters;
    ink::CharacterMover* player = MakeMover(world, "Player", {0, 0, 0});
    auto* playerBrain = player->GetEntity().AddComponent<ChasePlayer>();
    playerBrain->counters = &counters;
    playerBrain->mover = player;
    std::vector<ink::CharacterMover*> enemies;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 at = layout.spawns[i];
        // The spawn's y is the world's z.
        ink::CharacterMover* enemy = MakeMover(world, "Enemy", {at.x, 0, at.y});
        auto* brain = enemy->GetEntity().AddComponent<ChaseEnemy>();
        brain->counters = &counters;
        brain->mover = enemy;
        brain->player = player;
        brain->nav = &nav;
        brain->index = i;
        enemies.push_back(enemy);
    }

    std::vector<double> frames;
    frames.reserve(STEPS);
    for (int i = 0; i < STEPS; ++i) {
        const auto start = Clock::now();
        // The world advances one fixed step however long the last frame took, so a slow machine
        // simulates the same time span as a fast one.
        world.Frame(ink::World::FIXED_STEP);
        frames.push_back(ms(Clock::now() - start));
    }

    double distance = 0.0;
    for (ink::CharacterMover* e : enemies) {
        distance +=
            HorizontalDistance(e->GetTransform().Position(), player->GetTransform().Position());
    }
    // The percentiles need sorted times, while the first and last five seconds need them in order,
    // hence the copy. For 1000 frames the p99 index is 0.99 * 999 cut down to 989, which leaves
    // ten frames after it.
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const size_t fiveSeconds = size_t(5.0f / ink::World::FIXED_STEP);
    nlohmann::json line = {
        {"N", n},
        {"frames", STEPS},
        {"nav_build_ms", builds[1]},
        {"nav_polys", nav.PolygonCount()},
        {"mean_ms", Mean(frames, 0, frames.size())},
        {"p99_ms", sorted[size_t(0.99 * double(sorted.size() - 1))]},
        {"max_ms", sorted.back()},
        {"mean_first5s_ms", Mean(frames, 0, fiveSeconds)},
        {"mean_last5s_ms", Mean(frames, frames.size() - fiveSeconds, frames.size())},
        {"peak_rss_mb", double(PeakRssKb()) / 1024.0},
        {"rays", counters.rays},
        {"ray_hits", counters.rayHits},
        {"sight_rays", counters.sightRays},
        {"sight_clear", counters.sightClear},
        {"paths", counters.paths},
        {"empty_paths", counters.emptyPaths},
        {"enemy_dist_end_m", n > 0 ? distance / n : 0.0},
    };
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string layout = INKFIRE_CHASE_LAYOUT;
    // Below zero means that no single N was asked for.
    int n = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--n") && i + 1 < argc) {
            n = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--layout") && i + 1 < argc) {
            layout = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--n N] [--layout FILE]\n", argv[0]);
            return 2;
        }
    }
    if (n >= 0) {
        return Run(n, layout);
    }
    // One process per N, so each one's peak memory and caches are its own.
    int status = 0;
    for (const char* count : {"10", "50", "200"}) {
        const pid_t child = fork();
        if (child == 0) {
            // Passing --n makes the new process take the single-run branch above, so it does not
            // fork again. execl returns only when it fails.
            execl("/proc/self/exe", argv[0], "--n", count, "--layout", layout.c_str(), nullptr);
            std::perror("exec");
            // _exit leaves without flushing the output buffers copied from the parent, and the
            // non-zero code makes the parent count a failure.
            _exit(127);
        }
        int childStatus = 0;
        // Waiting here keeps the runs one after another, so they do not compete for the processor.
        // A failed run sets the final status, but the remaining ones still go ahead.
        if (child < 0 || waitpid(child, &childStatus, 0) < 0 || !WIFEXITED(childStatus) ||
            WEXITSTATUS(childStatus) != 0) {
            status = 1;
        }
    }
    return status;
}
