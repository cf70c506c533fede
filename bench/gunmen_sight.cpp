// Gunmen sight: in each survival location a player stands still for 150 s while the spawner
// sends its enemies. The player cannot die (god mode), so every run lasts the whole time;
// `death_s` says when its health first fell below zero, where it would have died. For every ranged
// stickman the benchmark notes whether it came within its shooting radius after having the player
// in clear sight (a ray from its eyes that meets nothing but its own body before the player) for
// as long as a gunman looks before it stops to shoot, whether it ever fired, and how many frames
// it dealt damage in. One JSON line per location and seed; each
// run is a process of its own, so the match state of one run never leaks into the next.
//
//   bench_gunmen_sight [--location N] [--seed S] [--seconds T]
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyStickman.h"
#include "game/enemies/EnemyTargeting.h"
#include "game/model/GameModel.h"
#include "game/player/StickmanController.h"

namespace {

constexpr int LOCATIONS = 6;
constexpr const char* LOCATION_PREFIX = "SurvivalLevel";
constexpr unsigned SEEDS[] = {1, 2, 3};
constexpr float FRAME = 1.0f / 60.0f;
constexpr float DEFAULT_SECONDS = 150.0f;
// A ray that meets the gunman's own body goes on from just inside it.
constexpr float STEP_INTO_OWN_BODY = 0.01f;
constexpr int MAX_OWN_HITS = 8;
// A few frames beyond the gunman's own sight time, so a gunman counts once it has had its chance.
constexpr float SIGHT_SLACK = 0.1f;

bool IsPartOf(const ink::Entity* e, const ink::Entity& root) {
    for (; e; e = e->Parent()) {
        if (e == &root) {
            return true;
        }
    }
    return false;
}

// The view the gunman would have without its own body in the way: the first thing the eye ray
// meets outside the gunman is the player, or nothing at all.
bool ClearSight(const ink::Entity& gunman, const ink::Entity& player) {
    glm::vec3 origin =
        gunman.GetTransform().Position() + glm::vec3(0.0f, EnemyTargeting::EYE_HEIGHT, 0.0f);
    const glm::vec3 toPlayer = player.GetTransform().Position() - origin;
    const glm::vec3 unit = glm::normalize(toPlayer);
    for (int i = 0; i < MAX_OWN_HITS; ++i) {
        ink::RaycastHit hit;
        if (!ink::Physics::Raycast(origin, toPlayer, hit)) {
            return true;
        }
        const ink::Entity* struck = hit.rigidbodyEntity ? hit.rigidbodyEntity : hit.entity;
        if (struck == &player) {
            return true;
        }
        if (!IsPartOf(hit.entity, gunman)) {
            return false;
        }
        origin = hit.point + unit * STEP_INTO_OWN_BODY;
    }
    return false;
}

struct Gunman {
    float clearSight = 0.0f;  // seconds of uninterrupted clear sight
    bool inRadius = false;
    bool fired = false;
    float lastImpact = 0.0f;
};

nlohmann::json Run(int location, unsigned seed, float seconds) {
    ink::Log::SetQuiet(true);
    RuntimeConfig config;
    config.inMemorySettings = true;
    config.seed = seed;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    if (!runtime || !runtime->StartSurvival(location)) {
        return {{"location", location}, {"seed", seed}, {"error", runtime ? "no host" : error}};
    }
    ink::World& world = runtime->World();
    std::map<uint32_t, Gunman> gunmen;
    int shots = 0;
    std::optional<double> death;
    for (float t = 0.0f; t < seconds; t += FRAME) {
        GameModel::GodMode = true;
        world.Frame(FRAME);
        if (!GameModel::Player) {
            continue;
        }
        if (!death && GameModel::Health() < 0.0f) {
            death = t + FRAME;
        }
        const ink::Entity& player = GameModel::Player->GetEntity();
        for (EnemyStickman* enemy : world.FindObjectsOfType<EnemyStickman>()) {
            Gunman& g = gunmen[enemy->GetEntity().Id().serial];
            if (enemy->LastImpactTime() != g.lastImpact) {
                g.lastImpact = enemy->LastImpactTime();
                g.fired = true;
                ++shots;
            }
            const float d =
                glm::distance(enemy->GetTransform().Position(), player.GetTransform().Position());
            g.clearSight = ClearSight(enemy->GetEntity(), player) ? g.clearSight + FRAME : 0.0f;
            if (enemy->Weapon() != WeaponTypes::None && d <= enemy->PlayerRadiusShoot() &&
                g.clearSight >= EnemyStickman::SIGHT_TIME_TO_STOP + SIGHT_SLACK) {
                g.inRadius = true;
            }
        }
    }
    int inRadius = 0;
    int fired = 0;
    for (const auto& [serial, g] : gunmen) {
        inRadius += g.inRadius;
        fired += g.inRadius && g.fired;
    }
    nlohmann::json line = {{"location", LOCATION_PREFIX + std::to_string(location)},
                           {"seed", seed},
                           {"gunmen_in_radius", inRadius},
                           {"gunmen_fired", fired},
                           {"shots", shots},
                           {"death_s", nullptr}};
    if (death) {
        line["death_s"] = std::round(*death * 100.0) / 100.0;
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> location;
    std::optional<unsigned> seed;
    float seconds = DEFAULT_SECONDS;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--location")) {
            location = std::atoi(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--seed")) {
            seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (!std::strcmp(argv[i], "--seconds")) {
            seconds = float(std::atof(argv[i + 1]));
        }
    }
    if (location && seed) {
        std::printf("%s\n", Run(*location, *seed, seconds).dump().c_str());
        return 0;
    }
    int status = 0;
    for (int l = 0; l < LOCATIONS; ++l) {
        if (location && *location != l) {
            continue;
        }
        for (unsigned s : SEEDS) {
            if (seed && *seed != s) {
                continue;
            }
            std::fflush(stdout);
            const pid_t child = fork();
            if (child == 0) {
                std::printf("%s\n", Run(l, s, seconds).dump().c_str());
                std::fflush(stdout);
                std::_Exit(0);
            }
            int result = 0;
            waitpid(child, &result, 0);
            status |= !(WIFEXITED(result) && WEXITSTATUS(result) == 0);
        }
    }
    return status;
}
