#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace ink {
class NavWorld;
}
class BotSenses;

// Leads the autopilot to a goal: straight at it while the way is open, otherwise along the
// corners of the navmesh's shortest path, planned again as the goal moves or the plan ages.
class BotRoute {
public:
    static constexpr double REPLAN_SECONDS = 1.0;
    // A moving goal (an enemy) is not planned for more often than this.
    static constexpr double MIN_REPLAN_SECONDS = 0.25;
    static constexpr float GOAL_MOVED = 1.0f;
    static constexpr float CORNER_REACHED = 0.7f;
    // A path that ends further than this from the goal means the goal is out of reach (behind a
    // locked gate, up on a roof).
    static constexpr float UNREACHABLE_GAP = 1.5f;

    // The point to head for now on the way to `goal`; false when the goal cannot be reached.
    // Without a navmesh (or off it) the bot can only head straight for the goal.
    bool Next(const BotSenses& senses, const ink::NavWorld* nav, const glm::vec3& goal, double time,
              glm::vec3& waypoint);
    void Clear();

private:
    void Plan(const BotSenses& senses, const ink::NavWorld& nav, const glm::vec3& goal,
              double time);

    std::vector<glm::vec3> _corners;
    size_t _next = 0;
    glm::vec3 _goal{0.0f};
    double _plannedAt = -1e9;
    bool _planned = false;
    bool _reachable = true;
};
