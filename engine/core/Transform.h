#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ink {

class Entity;

enum class Space { Self, World };

// Position, rotation and scale of an entity relative to its parent. World values are derived
// through the parent chain when first read after a change, and kept until the entity or one of
// its parents changes again, so they are never stale and a deep rig is not walked on each read.
//
// Axes: +Y is up, +Z is forward and +X is right. Euler angles are in degrees, applied
// Z, then X, then Y (roll, pitch, yaw), so a yaw of +90 turns forward into right.
class Transform {
public:
    explicit Transform(Entity& owner) : _owner(owner) {}

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p) {
        _localPosition = p;
        Invalidate();
    }
    void SetLocalRotation(const glm::quat& q) {
        _localRotation = glm::normalize(q);
        Invalidate();
    }
    void SetLocalScale(const glm::vec3& s) {
        _localScale = s;
        Invalidate();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    void SetForward(const glm::vec3& forward);

    // Turns so that forward points at `target` (world), keeping `worldUp` as up where possible.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void Translate(const glm::vec3& offset, Space relativeTo = Space::Self);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const {
        return glm::inverse(Rotation()) * d;
    }

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

    // The entity was put under another parent (or none): its world values are to be derived
    // again, and its children's.
    void ParentChanged() { Invalidate(); }

private:
    // Marks the world values of this transform and of everything below it as stale. A stale
    // transform's children are always stale too, so the walk stops at the first stale one.
    void Invalidate();
    // Derives the world values again if they are stale, the parent's first.
    void Refresh() const;

    Entity& _owner;
    // Next to the owner's list of children (the entity keeps that just before its transform), so
    // a walk down a rig reads each bone's flag and children from one cache line.
    mutable bool _stale = true;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _lossyScale{1.0f};
};

}  // namespace ink
