#pragma once

#include <glm/glm.hpp>

// Where a fleeing stickman runs: a random point up to ten units away on the ground plane, drawn
// anew when it is reached or when the runner has been stuck for half a second.
class EnemyEscape {
public:
    static constexpr float STUCK_CHECK_INTERVAL = 0.5f;
    static constexpr float STUCK_DISTANCE = 0.2f;
    static constexpr float ARRIVAL_DISTANCE = 0.4f;

    void SetNewEscapeTarget(const glm::vec3& position);
    // One frame of the flight from `position`; returns where to walk.
    const glm::vec3& Step(const glm::vec3& position, float deltaTime);

    const glm::vec3& Target() const { return _targetVector3; }

private:
    glm::vec3 _targetVector3{0.0f};
    float _timerRunAwayPosCheck = 0.0f;
    glm::vec3 _oldRunAwayPos{0.0f};
};
