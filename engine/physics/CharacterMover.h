#pragma once

#include <optional>

#include "engine/physics/CapsuleCollider.h"

namespace ink {

// The capsule that characters move with. `Move` slides the capsule along whatever static or
// kinematic collider (or other mover) it runs into, climbs steps up to `stepOffset`, refuses
// slopes steeper than `slopeLimit` degrees and reports whether it ended on walkable ground.
// The capsule stays upright; `center` places it relative to the entity's origin. Dynamic
// rigid bodies do not stop it; it pushes them. Content fields: those of a capsule plus
// `stepOffset`, `slopeLimit`, `skinWidth` (the gap kept to surfaces).
class CharacterMover : public CapsuleCollider {
public:
    CharacterMover();

    // Moves by a world-space displacement, colliding and sliding.
    void Move(const glm::vec3& displacement);

    bool IsGrounded() const { return _isGrounded; }
    // The movement of the last Move divided by the time step it was made in.
    const glm::vec3& Velocity() const { return _velocity; }

    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float offset) { _stepOffset = offset; }
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    float SkinWidth() const { return _skinWidth; }

    static void RegisterType(TypeRegistry& registry);

private:
    // Slides the capsule centre `position` through `motion`. Returns the height of the walkable
    // surface it met, if any.
    std::optional<float> Slide(glm::vec3& position, glm::vec3 motion, bool flattenSteep) const;
    // The height of the walkable surface a sweep from capsule centre `centre` landed on. A
    // capsule resting on the edge of a step sees a slanted normal there; the top of the step
    // is found by probing straight down just past the edge.
    std::optional<float> Landing(const glm::vec3& centre, const glm::vec3& point,
                                 const glm::vec3& normal) const;

    float _stepOffset = 0.3f;
    float _slopeLimit = 45.0f;
    float _skinWidth = 0.02f;
    bool _isGrounded = false;
    float _groundHeight = 0.0f;  // of the surface last stood on
    glm::vec3 _velocity{0.0f};
};

}  // namespace ink
