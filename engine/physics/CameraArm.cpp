/*
 * Places a child camera on the line from a pivot to its rest position, both carried by the
 * parent's transform. Awake records the rest position, and LateUpdate shortens the arm where the
 * sweep hits. The shake is added last, so it never feeds into the stored distance.
 */
#include "engine/physics/CameraArm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace ink {

namespace {
constexpr float SHAKE_DECAY = 3.0f;  // metres of amplitude lost per second
}

void CameraArm::Awake() {
    _rest = GetEntity().GetTransform().LocalPosition();
}

void CameraArm::Shake(float amount) {
    // The larger jolt wins instead of adding up: 0.3 on top of a remaining 0.2 gives 0.3.
    _shake = std::max(_shake, amount);
}

void CameraArm::LateUpdate() {
    Entity* parent = GetEntity().Parent();
    if (!parent) {
        return;
    }
    const Transform& frame = parent->GetTransform();
    const glm::vec3 pivot = frame.TransformPoint(_pivot);
    const glm::vec3 arm = frame.TransformPoint(_rest) - pivot;
    const float full = glm::length(arm);
    if (full < 1e-4f) {
        return;
    }
    float clear = full;
    const PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    RaycastHit hit;
    if (physics && physics->SphereCast(pivot, arm, _radius, hit, full)) {
        // The minimum is capped by the arm, so a 0.3 arm with a minimum of 0.5 is not pushed past
        // its end.
        clear = std::max(std::min(_minDistance, full), hit.distance);
    }
    const float dt = Time::DeltaTime();
    if (_distance < 0.0f || clear < _distance) {
        _distance = clear;
    } else {
        // The exponential makes the easing independent of frame rate: at rate 3, about 95% of a
        // steady gap closes in one second.
        _distance += (clear - _distance) * (1.0f - std::exp(-_returnRate * dt));
    }
    glm::vec3 local = frame.InverseTransformPoint(pivot + arm * (_distance / full));
    if (_shake > 0.0f) {
        // Two unrelated wobbles, so the jolt has no steady direction.
        const float t = float(GetWorld().Time().time);
        local += _shake * glm::vec3(std::sin(t * 61.0f), std::sin(t * 47.0f + 1.3f), 0.0f);
        _shake = std::max(0.0f, _shake - SHAKE_DECAY * dt);
    }
    GetEntity().GetTransform().SetLocalPosition(local);
}

void CameraArm::RegisterType(TypeRegistry& registry) {
    registry.Add<CameraArm>("CameraArm")
        .Field("pivot", &CameraArm::_pivot)
        .Field("radius", &CameraArm::_radius)
        .Field("minDistance", &CameraArm::_minDistance)
        .Field("returnRate", &CameraArm::_returnRate);
}

}  // namespace ink
