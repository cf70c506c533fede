#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class btCollisionShape;
class btRigidBody;

namespace ink {

class Collider;
class PhysicsWorld;
class TypeRegistry;

// A simulated body made of the colliders on its entity and on descendants that have no nearer
// body. A dynamic body is moved by the physics step and its pose is written back to the entity
// after each step; a kinematic body follows its entity and pushes dynamic bodies. The body's
// origin is the entity's origin.
//
// Forces and torques added at any moment act over the next fixed step: the velocity changes by
// force x step / mass. Content fields: `mass`, `useGravity`, `isKinematic`, `drag` and
// `angularDrag` (per second: each step scales the velocity by 1 / (1 + step x drag)),
// `maxAngularVelocity`.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    // The fastest the body may spin, in radians per second; torques and collisions never take
    // it past this.
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // World-space velocities (angular in radians per second).
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    // A world-space force through the body's origin.
    void AddForce(const glm::vec3& force);
    // A force along the body's own axes.
    void AddRelativeForce(const glm::vec3& force);
    // A world-space torque.
    void AddTorque(const glm::vec3& torque);

    bool IsInWorld() const { return _inWorld; }

    // Stops simulating a dynamic body where it is, for good: nothing moves or wakes it any
    // more, yet rays still hit it and movers still pass through it as through any dynamic
    // body. What has come to rest for the rest of its life (the dead) costs nearly nothing so.
    void Freeze();
    bool IsFrozen() const { return _frozen; }

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float _mass = 1.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _frozen = false;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _maxAngularVelocity = 7.0f;

    glm::vec3 _pendingForce{0.0f};
    glm::vec3 _pendingTorque{0.0f};
    // Velocities set before the body is in the world wait here.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};

    // Bookkeeping owned by PhysicsWorld.
    PhysicsWorld* _physics = nullptr;
    bool _inWorld = false;
    int _depth = 0;
    int _layer = 0;
    std::vector<Collider*> _colliders;  // compound children, in child order
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btRigidBody> _rigidBody;
    glm::vec3 _syncedPosition{0.0f};
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ink
