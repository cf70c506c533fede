/*
 * Keeps a fleeing runner supplied with targets. A flight should begin with SetNewEscapeTarget, as
 * the target is the world origin until then; Step afterwards draws new ones itself.
 */
#include "game/enemies/EnemyEscape.h"

#include "engine/core/Random.h"

void EnemyEscape::SetNewEscapeTarget(const glm::vec3& position) {
    const int a = ink::Random::Range(-10, 10);
    const int b = ink::Random::Range(-10, 10);
    _oldRunAwayPos = position;
    // Keeps the runner's height, because Step measures arrival in all three dimensions.
    _targetVector3 = glm::vec3(position.x + a, position.y, position.z + b);
}

const glm::vec3& EnemyEscape::Step(const glm::vec3& position, float deltaTime) {
    _timerRunAwayPosCheck += deltaTime;
    if (_timerRunAwayPosCheck > STUCK_CHECK_INTERVAL) {
        if (glm::distance(position, _oldRunAwayPos) < STUCK_DISTANCE) {
            _oldRunAwayPos = position;
            SetNewEscapeTarget(position);
        }
        _timerRunAwayPosCheck = 0.0f;
    }
    if (glm::distance(position, _targetVector3) < ARRIVAL_DISTANCE) {
        SetNewEscapeTarget(position);
    }
    return _targetVector3;
}
