/*
 * Makes the arena of the chase benchmark, either drawn from a small pseudo-random generator or
 * read from a JSON file, and turns it into box colliders in a world. Generate places the obstacles
 * first, because each spawn point is then tested against them. Load fills the same two lists, so
 * Build works alike whichever of the two made them. Build takes only the obstacles from the lists
 * and leaves the spawn points to the caller.
 */
#include "bench/ChaseLayout.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace ink::bench {
namespace {

// The state starts from the same value in each instance, so Generate gives the same layout on
// every call. Adding, dropping or reordering a Next call changes everything drawn after it.
class Lcg {
public:
    double Next() {
        // The state stays below 2^31, so the product fits in 64 bits, and the division gives a
        // value from 0 up to but not including 1.
        _state = (_state * 1103515245ull + 12345ull) % (1ull << 31);
        return double(_state) / double(1ull << 31);
    }

private:
    uint64_t _state = 12345;
};

}  // namespace

ChaseLayout ChaseLayout::Generate() {
    ChaseLayout layout;
    Lcg lcg;
    while (int(layout.obstacles.size()) < OBSTACLES) {
        const double hx = 1.0 + lcg.Next();
        const double hy = 1.0 + 0.5 * lcg.Next();
        const double hz = 1.0 + lcg.Next();
        const double cx = -45.0 + 90.0 * lcg.Next();
        const double cz = -45.0 + 90.0 * lcg.Next();
        // Keep clear of the player's circle.
        const double fromCircle =
            std::abs(std::hypot(cx, cz - PLAYER_CIRCLE_RADIUS) - PLAYER_CIRCLE_RADIUS);
        // The distance is from the box's centre to the circle's line: a box at the origin gives 0
        // and is dropped, one at (0, 10) gives 10 and stays. Half extents stay below 2, so a
        // corner reaches at most 2.83 m towards the path.
        if (fromCircle < 4.0) {
            continue;
        }
        layout.obstacles.push_back({glm::vec3(float(cx), float(hy), float(cz)),
                                    glm::vec3(float(hx), float(hy), float(hz))});
    }
    while (int(layout.spawns.size()) < SPAWNS) {
        const double x = -47.0 + 94.0 * lcg.Next();
        const double z = -47.0 + 94.0 * lcg.Next();
        if (std::hypot(x, z) < 30.0) {
            continue;
        }
        bool blocked = false;
        for (const Obstacle& o : layout.obstacles) {
            // Each box is grown by 1 m a side: centre x 10 with half extent 1.5 blocks x from 7.5
            // to 12.5.
            blocked = blocked || (std::abs(x - o.centre.x) < o.halfExtents.x + 1.0 &&
                                  std::abs(z - o.centre.z) < o.halfExtents.z + 1.0);
        }
        for (const glm::vec2& s : layout.spawns) {
            blocked = blocked || std::hypot(x - s.x, z - s.y) < 1.5;
        }
        if (!blocked) {
            layout.spawns.emplace_back(float(x), float(z));
        }
    }
    return layout;
}

bool ChaseLayout::Load(const std::string& path, ChaseLayout& layout, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    const auto rows = [&](const char* key, size_t width, std::vector<std::vector<float>>& out) {
        if (!j.contains(key) || !j[key].is_array()) {
            error = path + ": /" + key + " is missing";
            return false;
        }
        for (size_t i = 0; i < j[key].size(); ++i) {
            const nlohmann::json& row = j[key][i];
            if (!row.is_array() || row.size() != width) {
                error = path + ": /" + key + "/" + std::to_string(i) + ": expected " +
                        std::to_string(width) + " numbers";
                return false;
            }
            std::vector<float> values;
            for (const nlohmann::json& v : row) {
                if (!v.is_number()) {
                    error = path + ": /" + key + "/" + std::to_string(i) + ": not a number";
                    return false;
                }
                values.push_back(v.get<float>());
            }
            out.push_back(std::move(values));
        }
        return true;
    };
    std::vector<std::vector<float>> obstacles;
    std::vector<std::vector<float>> spawns;
    if (!rows("obstacles_centre_extents", 6, obstacles) || !rows("enemy_spawns_xz", 2, spawns)) {
        return false;
    }
    // Replaced only once both lists have been read, so a failed load leaves the caller's layout as
    // it was.
    layout = ChaseLayout{};
    for (const auto& o : obstacles) {
        layout.obstacles.push_back({glm::vec3(o[0], o[1], o[2]), glm::vec3(o[3], o[4], o[5])});
    }
    for (const auto& s : spawns) {
        layout.spawns.emplace_back(s[0], s[1]);
    }
    return true;
}

void ChaseLayout::Build(World& world) const {
    const auto box = [&](const char* name, const glm::vec3& centre, const glm::vec3& size) {
        Entity* e = world.CreateEntity(name);
        e->GetTransform().SetPosition(centre);
        e->AddComponent<BoxCollider>()->SetSize(size);
    };
    box("Floor", {0, -0.5f, 0}, {100, 1, 100});
    box("WallEast", {49.5f, 1.5f, 0}, {1, 3, 100});
    box("WallWest", {-49.5f, 1.5f, 0}, {1, 3, 100});
    box("WallNorth", {0, 1.5f, 49.5f}, {100, 3, 1});
    box("WallSouth", {0, 1.5f, -49.5f}, {100, 3, 1});
    for (const Obstacle& o : obstacles) {
        // The collider takes full sizes, the layout holds halves.
        box("Obstacle", o.centre, o.halfExtents * 2.0f);
    }
}

}  // namespace ink::bench
