#include "engine/physics/CameraArm.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace ink {

namespace {
constexpr float SHAKE_DECAY = 3.0f;  // metres of amplitude lost per second
// How far up the arm may swing, in how many tries, when what is behind leaves it less than
// ROOM_ENOUGH of its length; it swings up at SWING_RATE (per second).
constexpr float MAX_SWING = 1.22f;  // radians, 70 degrees: the camera still looks ahead
constexpr int SWING_STEPS = 4;
constexpr float SIDE_SWING = 0.6f;  // radians round, either way
constexpr float ROOM_ENOUGH = 0.8f;
constexpr float SWING_RATE = 10.0f;
}  // namespace

void CameraArm::Awake() {
    _rest = GetEntity().GetTransform().LocalPosition();
    _restRotation = GetEntity().GetTransform().LocalRotation();
}

void CameraArm::SetSightProbe(SightProbe probe) {
    _sightProbe = std::move(probe);
}

void CameraArm::Shake(float amount) {
    // The larger jolt wins instead of adding up: 0.3 on top of a remaining 0.2 gives 0.3.
    _shake = std::max(_shake, amount);
}

float CameraArm::ClearAlong(const Entity& subject, const glm::vec3& pivot, const glm::vec3& arm,
                            float full) const {
    float clear = full;
    const PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    RaycastHit hit;
    if (physics && physics->SphereCast(pivot, arm, _radius, hit, full)) {
        clear = hit.distance;
    }
    if (_sightProbe) {
        if (const std::optional<float> seen =
                _sightProbe(subject, pivot, arm / full, clear, _radius)) {
            clear = std::min(clear, *seen);
        }
    }
    return clear;
}

void CameraArm::LateUpdate() {
    Entity* parent = GetEntity().Parent();
    if (!parent) {
        return;
    }
    const Transform& frame = parent->GetTransform();
    const Entity& subject = *parent->Root();
    const glm::vec3 pivot = frame.TransformPoint(_pivot);
    const glm::vec3 restArm = _rest - _pivot;  // in the parent's space
    const float full = glm::length(frame.TransformPoint(_rest) - pivot);
    if (full < 1e-4f) {
        return;
    }
    // Swung up by `pitch` about the figure's right and round by `yaw` about its up.
    auto turn = [](float pitch, float yaw) {
        return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
    };
    auto swung = [&](const glm::quat& r) {
        return frame.TransformPoint(_pivot + r * restArm) - pivot;
    };
    // Blocked behind, the arm swings up over the figure's shoulder (or round it, when something
    // overhead is in the way) before it shortens, so a wall at the player's back does not leave
    // the camera in the player's neck.
    glm::vec2 target(0.0f);
    float best = -1.0f;
    for (int step = 0; step <= SWING_STEPS && best < ROOM_ENOUGH * full; ++step) {
        const float pitch = MAX_SWING * float(step) / float(SWING_STEPS);
        for (const float yaw : {0.0f, SIDE_SWING, -SIDE_SWING}) {
            if (step == 0 && yaw != 0.0f) {
                continue;
            }
            const float clear = ClearAlong(subject, pivot, swung(turn(pitch, yaw)), full);
            if (clear > best + 1e-3f) {
                best = clear;
                target = {pitch, yaw};
            }
            if (clear >= ROOM_ENOUGH * full) {
                break;
            }
        }
    }
    const float dt = Time::DeltaTime();
    // Up quickly, out of the way; back as gently as the arm eases out.
    const bool away = target.x > _swing.x || std::abs(target.y) > std::abs(_swing.y);
    _swing += (target - _swing) * (1.0f - std::exp(-(away ? SWING_RATE : _returnRate) * dt));
    const glm::quat swing = turn(_swing.x, _swing.y);
    const glm::vec3 arm = swung(swing);
    float clear = ClearAlong(subject, pivot, arm, full);
    if (clear < full) {
        clear = std::max(std::min(_minDistance, full), clear);
    }
    if (_distance < 0.0f || clear < _distance) {
        _distance = clear;
    } else {
        _distance += (clear - _distance) * (1.0f - std::exp(-_returnRate * dt));
    }
    glm::vec3 local = frame.InverseTransformPoint(pivot + arm * (_distance / full));
    if (_shake > 0.0f) {
        // Two unrelated wobbles, so the jolt has no steady direction.
        const float t = float(GetWorld().Time().time);
        local += _shake * glm::vec3(std::sin(t * 61.0f), std::sin(t * 47.0f + 1.3f), 0.0f);
        _shake = std::max(0.0f, _shake - SHAKE_DECAY * dt);
    }
    Transform& own = GetEntity().GetTransform();
    own.SetLocalPosition(local);
    // Turned with the arm, so the figure stays where it was in the picture.
    own.SetLocalRotation(swing * _restRotation);
}

void CameraArm::RegisterType(TypeRegistry& registry) {
    registry.Add<CameraArm>("CameraArm")
        .Field("pivot", &CameraArm::_pivot)
        .Field("radius", &CameraArm::_radius)
        .Field("minDistance", &CameraArm::_minDistance)
        .Field("returnRate", &CameraArm::_returnRate);
}

}  // namespace ink
