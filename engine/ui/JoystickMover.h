#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ink {

class CharacterMover;
class TypeRegistry;

// Walks a capsule mover with the two steering axes, which the on-screen joystick, WASD, the
// arrow keys and the gamepad's left stick all feed: forward speed along "Vertical", turning
// along "Horizontal", and gravity. Off the ground the mover goes on with the vertical speed its
// last move gave it, less gravity: a lift from elsewhere (the player's jump) carries it up and a
// ceiling stops the rise. Disabling the component stops it. Content fields: `mover` (default:
// the mover on this entity), `forwardSpeed` (m/s), `backwardSpeed` (m/s), `turnSpeed`
// (degrees/s), `gravity` (m/s²), `horizontalAxis`, `verticalAxis`, `lookAxis` (turns too, as a
// pad's right stick does; empty: none).
class JoystickMover : public Component {
public:
    float VerticalSpeed() const { return _verticalSpeed; }
    // Scales (and, negative, flips) turning by `lookAxis`: the player's look sensitivity.
    void SetLookScale(float scale) { _lookScale = scale; }

    static void RegisterType(TypeRegistry& registry);

protected:
    void Update() override;
    void OnDisable() override { _verticalSpeed = 0.0f; }

private:
    Handle<CharacterMover> _mover;
    float _forwardSpeed = 5.0f;
    float _backwardSpeed = 2.5f;
    float _turnSpeed = 180.0f;
    float _gravity = 20.0f;
    std::string _horizontalAxis = "Horizontal";
    std::string _verticalAxis = "Vertical";
    std::string _lookAxis;
    float _lookScale = 1.0f;
    float _verticalSpeed = 0.0f;
};

}  // namespace ink
