/*
 * Drives a character from input axes on each Update: a turn, then the vertical speed, then a
 * single Move. The turn comes first so that the step follows the new heading. The vertical speed
 * builds on what the mover reports about its ground contact and velocity.
 */
#include "engine/ui/JoystickMover.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"

namespace ink {

namespace {
// Pressed onto the ground while standing, so going down a slope keeps the mover grounded.
constexpr float GROUND_STICK_SPEED = 2.0f;
}  // namespace

void JoystickMover::Update() {
    CharacterMover* mover = _mover ? _mover.Get() : GetComponent<CharacterMover>();
    if (!mover) {
        return;
    }
    const float dt = GetWorld().Time().deltaTime;
    if (dt <= 0.0f) {
        return;
    }
    const float look = _lookAxis.empty() ? 0.0f : Input::GetAxis(_lookAxis) * _lookScale;
    // A raised sensitivity turns faster than full stick at `turnSpeed`.
    const float limit = std::max(1.0f, std::abs(_lookScale));
    // With a look scale of 2, full stick plus a look axis of 0.5 gives 1 + 1 = 2, twice the turn
    // speed; a scale of 0.5 leaves the limit at 1.
    const float turn = std::clamp(Input::GetAxis(_horizontalAxis) + look, -limit, limit);
    const float drive = Input::GetAxis(_verticalAxis);
    Transform& body = mover->GetTransform();
    body.Rotate(glm::vec3(0.0f, turn * _turnSpeed * dt, 0.0f), Space::World);

    // In the air, a gravity of 10 and a dt of 0.1 turn a velocity of -2 into -3.
    _verticalSpeed =
        mover->IsGrounded() ? -GROUND_STICK_SPEED : mover->Velocity().y - _gravity * dt;
    glm::vec3 forward = body.Forward();
    forward.y = 0.0f;
    // A body facing straight up or down has no horizontal direction, and normalizing a zero vector
    // would give NaN, so +Z is used.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const float speed = drive >= 0.0f ? _forwardSpeed : _backwardSpeed;
    mover->Move((forward * (drive * speed) + glm::vec3(0.0f, _verticalSpeed, 0.0f)) * dt);
}

void JoystickMover::RegisterType(TypeRegistry& registry) {
    registry.Add<JoystickMover>("JoystickMover")
        .Field("mover", &JoystickMover::_mover)
        .Field("forwardSpeed", &JoystickMover::_forwardSpeed)
        .Field("backwardSpeed", &JoystickMover::_backwardSpeed)
        .Field("turnSpeed", &JoystickMover::_turnSpeed)
        .Field("gravity", &JoystickMover::_gravity)
        .Field("horizontalAxis", &JoystickMover::_horizontalAxis)
        .Field("verticalAxis", &JoystickMover::_verticalAxis)
        .Field("lookAxis", &JoystickMover::_lookAxis);
}

}  // namespace ink
