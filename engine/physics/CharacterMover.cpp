/*
 * Moves a capsule by sweeping it through the physics world and sliding along what it meets. Move
 * splits a displacement into rise, walk and fall, and when a grounded walk is blocked it also
 * tries a raised path, whose end Landing judges. The grounded state and ground height left by one
 * call decide whether the next may snap down or step up.
 */
#include "engine/physics/CharacterMover.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace ink {
namespace {

constexpr int MAX_SLIDES = 4;
constexpr float MIN_MOVE = 1e-5f;
// The probe for the top of a step starts this far past the contact and this far above it.
constexpr float PROBE_INSET = 0.01f;
constexpr float PROBE_RISE = 0.05f;
constexpr float STEP_TOLERANCE = 1e-3f;

glm::vec3 Horizontal(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

CharacterMover::CharacterMover() {
    _upright = true;
    _ownObject = true;
}

// Advances the position in place and returns the height of the last walkable contact, or nothing
// if there was none. Motion left over after the last allowed sweep is dropped.
std::optional<float> CharacterMover::Slide(glm::vec3& position, glm::vec3 motion,
                                           bool flattenSteep) const {
    const float walkable = std::cos(glm::radians(_slopeLimit));
    std::optional<float> ground;
    glm::vec3 previousNormal(0.0f);
    for (int i = 0; i < MAX_SLIDES; ++i) {
        const float length = glm::length(motion);
        if (length < MIN_MOVE) {
            break;
        }
        PhysicsWorld::SweepHit hit;
        if (!_physics->SweepMover(*this, position, position + motion, hit)) {
            position += motion;
            break;
        }
        const glm::vec3 direction = motion / length;
        // Stops a skin width short of the contact. With skin 0.05, a 1 m motion hit at fraction
        // 0.3 travels 0.25, and one hit at 0.02 travels 0 instead of backing up.
        const float travel = std::max(0.0f, hit.fraction * length - _skinWidth);
        position += direction * travel;
        motion -= direction * travel;

        glm::vec3 normal = hit.normal;
        if (normal.y >= walkable) {
            ground = hit.point.y;
        } else if (flattenSteep && normal.y > 0.0f) {
            // Too steep to walk up: it stops us like a wall.
            const glm::vec3 flat = Horizontal(normal);
            if (glm::length(flat) > 1e-4f) {
                normal = glm::normalize(flat);
            }
        }
        // Removes only the part going into the surface: (1, 0, 1) against normal (-1, 0, 0) leaves
        // (0, 0, 1).
        motion -= normal * glm::dot(motion, normal);
        // In a crease between two surfaces, follow the crease instead of bouncing between them.
        if (i > 0 && glm::dot(motion, previousNormal) < 0.0f) {
            const glm::vec3 crease = glm::cross(previousNormal, normal);
            const float creaseLength = glm::length(crease);
            // The cross product is not unit length, hence the division by its square. Nearly
            // parallel normals have no crease, so the motion ends.
            motion = creaseLength > 1e-4f
                         ? crease * (glm::dot(motion, crease) / (creaseLength * creaseLength))
                         : glm::vec3(0.0f);
        }
        previousNormal = normal;
    }
    return ground;
}

// Gives the height of walkable ground at a contact, or nothing. A round cap resting on a step's
// edge can meet it with a slanted normal, so a short ray just past the edge looks for the flat
// top.
std::optional<float> CharacterMover::Landing(const glm::vec3& centre, const glm::vec3& point,
                                             const glm::vec3& normal) const {
    const float walkable = std::cos(glm::radians(_slopeLimit));
    if (normal.y >= walkable) {
        return point.y;
    }
    const glm::vec3 outward = Horizontal(point - centre);
    if (glm::length(outward) < 1e-4f) {
        return std::nullopt;
    }
    RaycastHit probe;
    // The ray runs from 0.05 above the contact to 0.05 below it.
    const glm::vec3 from =
        point + glm::normalize(outward) * PROBE_INSET + glm::vec3(0, PROBE_RISE, 0);
    if (_physics->Raycast(from, {0, -1, 0}, probe, 2.0f * PROBE_RISE,
                          _physics->_layerMasks[_layer]) &&
        probe.normal.y >= walkable) {
        return probe.point.y;
    }
    return std::nullopt;
}

void CharacterMover::Move(const glm::vec3& displacement) {
    Transform& transform = GetTransform();
    const float dt = GetWorld().Time().deltaTime;
    // Outside the world the displacement is applied whole, and the grounded state stays as it was.
    if (!IsInWorld()) {
        transform.SetPosition(transform.Position() + displacement);
        _velocity = dt > 0.0f ? displacement / dt : glm::vec3(0.0f);
        return;
    }
    const glm::vec3 start = WorldCenter();
    // Sweeps work on the capsule's centre; this offset turns the result back into the entity's
    // position.
    const glm::vec3 offset = start - transform.Position();
    const bool wasGrounded = _isGrounded;
    const glm::vec3 horizontal = Horizontal(displacement);
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    // Walking over flat ground keeps contact with it; a jump does not.
    const float snap = wasGrounded && rise == 0.0f ? 2.0f * _skinWidth : 0.0f;

    glm::vec3 position = start;
    if (rise > 0.0f) {
        Slide(position, glm::vec3(0.0f, rise, 0.0f), false);
    }

    const glm::vec3 base = position;
    glm::vec3 walked = base;
    // The ground found here is ignored, since only a downward sweep or a step decides grounding.
    Slide(walked, horizontal, true);
    const float wanted = glm::length(horizontal);
    const float got = glm::length(Horizontal(walked - base));
    std::optional<float> ground;
    if (wasGrounded && _stepOffset > 0.0f && got + MIN_MOVE < wanted) {
        // Blocked: try again from the step offset higher up and keep it only if that gets
        // further and lands on walkable ground no higher than the step offset above the ground
        // we stood on (a step, not the face of a wall or a steep slope).
        glm::vec3 raised = base;
        Slide(raised, glm::vec3(0.0f, _stepOffset, 0.0f), false);
        // A low ceiling can cut the climb short, so the way down is measured from the height
        // really gained.
        const float climbed = raised.y - base.y;
        Slide(raised, horizontal, true);
        PhysicsWorld::SweepHit hit;
        const glm::vec3 down(0.0f, -(climbed + fall + snap), 0.0f);
        if (glm::length(Horizontal(raised - base)) > got + MIN_MOVE &&
            _physics->SweepMover(*this, raised, raised + down, hit)) {
            const std::optional<float> top =
                Landing(raised + down * hit.fraction, hit.point, hit.normal);
            // With a step offset of 0.3 and ground at 1.0, a top at 1.25 passes and one at 1.4
            // does not.
            if (top && *top - _groundHeight <= _stepOffset + STEP_TOLERANCE) {
                position = raised;
                position.y -= std::max(0.0f, hit.fraction * glm::length(down) - _skinWidth);
                ground = top;
            }
        }
    }
    if (!ground) {
        position = walked;
        // With neither fall nor snap nothing is swept, so a plain rise ends ungrounded even close
        // to the floor.
        if (fall + snap > 0.0f) {
            ground = Slide(position, glm::vec3(0.0f, -(fall + snap), 0.0f), false);
        }
    }

    transform.SetPosition(position - offset);
    _physics->PlaceStandalone(*this);
    _isGrounded = ground.has_value();
    if (ground) {
        // The old height stays while airborne; the step test reads it only after a grounded move.
        _groundHeight = *ground;
    }
    // Uses the distance really covered: 0.1 m of a wanted 0.2 in 0.02 s gives 5 m/s.
    _velocity = dt > 0.0f ? (position - start) / dt : glm::vec3(0.0f);
}

void CharacterMover::RegisterType(TypeRegistry& registry) {
    registry.Add<CharacterMover>("CharacterMover")
        .Inherit<CapsuleCollider>()
        .Field("stepOffset", &CharacterMover::_stepOffset)
        .Field("slopeLimit", &CharacterMover::_slopeLimit)
        .Field("skinWidth", &CharacterMover::_skinWidth);
}

}  // namespace ink
