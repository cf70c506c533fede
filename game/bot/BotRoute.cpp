/*
 * Turns a goal into the next point to walk to. Next tries the straight line first and otherwise
 * follows a stored list of corners, which Plan refills from the navmesh; _next marks the progress
 * along it.
 */
#include "game/bot/BotRoute.h"

#include "engine/nav/NavWorld.h"
#include "game/bot/BotSenses.h"

bool BotRoute::Next(const BotSenses& senses, const ink::NavWorld* nav, const glm::vec3& goal,
                    double time, glm::vec3& waypoint) {
    waypoint = goal;
    if (senses.ClearWalk(goal) || !nav || !nav->HasNavMesh()) {
        return true;
    }
    const double age = time - _plannedAt;
    const bool moved = glm::distance(goal, _goal) > GOAL_MOVED;
    // A negative age means the clock went back, which would otherwise keep an old plan alive. A
    // goal that moved 1.5 units triggers a new plan at age 0.3 but not at 0.1.
    if (!_planned || age >= REPLAN_SECONDS || age < 0.0 || (moved && age >= MIN_REPLAN_SECONDS)) {
        Plan(senses, *nav, goal, time);
    }
    if (!_reachable) {
        return false;
    }
    // Several close corners can be passed in one call; once all are, the waypoint stays the goal.
    while (_next < _corners.size() && senses.DistanceTo(_corners[_next]) < CORNER_REACHED) {
        ++_next;
    }
    if (_next < _corners.size()) {
        waypoint = _corners[_next];
    }
    return true;
}

void BotRoute::Plan(const BotSenses& senses, const ink::NavWorld& nav, const glm::vec3& goal,
                    double time) {
    _planned = true;
    _plannedAt = time;
    _goal = goal;
    _next = 1;  // the first corner is where the bot stands
    _reachable = true;
    if (!nav.FindPath(senses.Position(), goal, _corners)) {
        // Off the mesh (on a crate, pushed into a corner): straight is all there is.
        _corners.clear();
        return;
    }
    const glm::vec3& end = _corners.back();
    _reachable = glm::length(glm::vec2(end.x - goal.x, end.z - goal.z)) <= UNREACHABLE_GAP;
}

void BotRoute::Clear() {
    _corners.clear();
    _next = 0;
    _planned = false;
    _reachable = true;
}
