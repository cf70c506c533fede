/*
 * Keeps an entity's local position, rotation and scale as the source of truth and derives world
 * values from them on demand. Local changes mark the transform and its descendants stale, and a
 * later world read rebuilds the caches from the topmost stale ancestor down. World setters first
 * convert the wanted value into the parent's space and then go through the local setters, so they
 * mark the same things stale. A root has no parent to convert through, so its local values are its
 * world values.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Entity.h"

namespace ink {
namespace {

const Transform* ParentTransform(const Entity& e) {
    const Entity* parent = e.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

// `parent * local` for matrices whose last row is (0, 0, 0, 1), as every transform's is: the
// product without the terms that row makes zero.
glm::mat4 AffineProduct(const glm::mat4& parent, const glm::mat4& local) {
    glm::mat4 m;
    for (int column = 0; column < 3; ++column) {
        m[column] = parent[0] * local[column][0] + parent[1] * local[column][1] +
                    parent[2] * local[column][2];
    }
    // The local position's fourth component is 1, so the parent's position is added whole: a
    // parent at x = 10 with scale 2 puts a child at local x = 1 at 2 * 1 + 10 = 12.
    m[3] = parent[0] * local[3][0] + parent[1] * local[3][1] + parent[2] * local[3][2] + parent[3];
    return m;
}

}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
    // Inverse of EulerToQuat (Y * X * Z), results wrapped into [0, 360).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; row 1 of column 2 holds -sin(pitch).
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about almost the same
    // axis and the usual atan2 arguments shrink towards zero. The other branch gives the whole
    // turn to yaw: pitch 90, yaw 30, roll 10 comes back as about (90, 20, 0), the same rotation.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = glm::degrees(rad);
        d = std::fmod(d, 360.0f);
        if (d < 0) {
            d += 360.0f;
        }
        // Rounding noise just below zero would otherwise read as nearly a full turn: -0.0001
        // becomes 359.9999, then 0.
        return d >= 359.9995f ? 0.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = EulerToQuat(degrees);
    Invalidate();
}

void Transform::Invalidate() {
    if (_stale) {
        return;
    }
    _stale = true;
    for (Entity* child : _owner.Children()) {
        child->GetTransform().Invalidate();
    }
}

void Transform::Refresh() const {
    if (!_stale) {
        return;
    }
    if (const Transform* parent = ParentTransform(_owner)) {
        // The parent must be fresh before this flag is cleared. A fresh child under a stale parent
        // would be missed by the next Invalidate from above, which stops at the stale parent.
        parent->Refresh();
        _localToWorld = AffineProduct(parent->_localToWorld, LocalMatrix());
        _rotation = glm::normalize(parent->_rotation * _localRotation);
        _lossyScale = parent->_lossyScale * _localScale;
    } else {
        _localToWorld = LocalMatrix();
        _rotation = _localRotation;
        _lossyScale = _localScale;
    }
    _stale = false;
}

glm::mat4 Transform::LocalMatrix() const {
    // Translation times rotation times scale, written out: the rotation's columns scaled, the
    // position as the last column (a rig's every bone builds one of these each time it moves).
    const glm::mat3 r = glm::mat3_cast(_localRotation);
    return {glm::vec4(r[0] * _localScale.x, 0.0f), glm::vec4(r[1] * _localScale.y, 0.0f),
            glm::vec4(r[2] * _localScale.z, 0.0f), glm::vec4(_localPosition, 1.0f)};
}

glm::mat4 Transform::LocalToWorld() const {
    Refresh();
    return _localToWorld;
}

glm::vec3 Transform::Position() const {
    const Transform* parent = ParentTransform(_owner);
    if (!parent) {
        return _localPosition;
    }
    // Only the parent is refreshed, since the own rotation and scale do not affect the position;
    // this transform may stay stale.
    parent->Refresh();
    return glm::vec3(parent->_localToWorld * glm::vec4(_localPosition, 1.0f));
}

glm::quat Transform::Rotation() const {
    Refresh();
    return _rotation;
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

glm::vec3 Transform::LossyScale() const {
    Refresh();
    return _lossyScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* parent = ParentTransform(_owner);
    SetLocalPosition(parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* parent = ParentTransform(_owner);
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const glm::vec3& forward) {
    if (glm::dot(forward, forward) < 1e-12f) {
        return;
    }
    LookAt(Position() + forward);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - Position();
    if (glm::dot(f, f) < 1e-12f) {
        return;
    }
    f = glm::normalize(f);
    glm::vec3 up = worldUp;
    // With up almost parallel to forward the cross product below would nearly vanish, so another
    // axis stands in: looking along +Y takes +Z as up.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) {
        up = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    }
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: right, up, forward
    SetRotation(glm::quat_cast(basis));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the entity's own axes, on the left about the
        // world's.
        SetLocalRotation(_localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    // A Self offset is rotated but not scaled: at yaw 90, (0, 0, 1) moves one world unit along +X
    // whatever the scale.
    SetPosition(Position() + (relativeTo == Space::Self ? Rotation() * offset : offset));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    // The inverse matrix is not cached, so each call computes it again.
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

}  // namespace ink
