#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace ink {
class World;
}

namespace ink::bench {

// The chase arena: a 100 m floor with walls, 40 box obstacles and 200 enemy spawn points,
// drawn from a fixed linear congruential generator so any engine can rebuild the same level.
struct ChaseLayout {
    struct Obstacle {
        glm::vec3 centre;  // stands on the floor: centre.y is the half height
        glm::vec3 halfExtents;
    };
    static constexpr int OBSTACLES = 40;
    static constexpr int SPAWNS = 200;
    // The player's path: a circle of this radius about (0, 0, PLAYER_CIRCLE_RADIUS).
    static constexpr float PLAYER_CIRCLE_RADIUS = 10.0f;

    std::vector<Obstacle> obstacles;
    std::vector<glm::vec2> spawns;  // x, z

    // Draws the layout from the generator.
    static ChaseLayout Generate();
    // Reads a layout file ({"obstacles_centre_extents": [[cx, hy, cz, hx, hy, hz], ...],
    // "enemy_spawns_xz": [[x, z], ...]}). False, with the reason in `error`, when it cannot.
    static bool Load(const std::string& path, ChaseLayout& layout, std::string& error);

    // The floor (top at y = 0), four walls with inner faces at ±49 and the obstacles, as static
    // box colliders.
    void Build(World& world) const;
};

}  // namespace ink::bench
