/*
 * Keeps a rigid body's settings and motion, and hands them to Bullet while the body is in the
 * world. Setters store the value first and then, if _inWorld is set, pass it on through
 * PhysicsWorld or straight to the Bullet body, so they also work before the component is enabled.
 * Forces and torques only gather in the pending fields.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace ink {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Bullet's world holds plain pointers, so a body still in it must be taken out before
    // _rigidBody and _shape are destroyed with the other members.
    if (_inWorld) {
        _physics->RemoveBody(*this, false);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) {
        Log::Warning("The rigid body on \"", GetEntity().Name(),
                     "\" does nothing: the world has no physics.");
        return;
    }
    physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_inWorld) {
        _physics->RemoveBody(*this, true);
    }
}

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    if (_inWorld) {
        _physics->RebuildBody(*this);
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (_inWorld) {
        _physics->ApplyBodySettings(*this);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    if (_inWorld) {
        _physics->RebuildBody(*this);
    }
}

void Rigidbody::Freeze() {
    // The flag and the zeroed motion must be in place before ApplyBodySettings runs, since that
    // call works from this object.
    _frozen = true;
    _velocity = glm::vec3(0.0f);
    _angularVelocity = glm::vec3(0.0f);
    _pendingForce = glm::vec3(0.0f);
    _pendingTorque = glm::vec3(0.0f);
    if (_inWorld) {
        _physics->ApplyBodySettings(*this);
    }
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    if (_inWorld) {
        _physics->ApplyBodySettings(*this);
    }
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_inWorld) {
        _physics->ApplyBodySettings(*this);
    }
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    _maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
    // Setting the current spin again brings it within the new limit: at 10 radians per second, a
    // limit of 4 cuts it to 4 about the same axis.
    SetAngularVelocity(AngularVelocity());
}

glm::vec3 Rigidbody::Velocity() const {
    return _inWorld ? ToGlm(_rigidBody->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    if (_inWorld) {
        _rigidBody->setLinearVelocity(ToBt(velocity));
        // A body that Bullet has put to sleep would not move on a new velocity alone.
        _rigidBody->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _inWorld ? ToGlm(_rigidBody->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    const float speed = glm::length(velocity);
    // With a limit of 7, (0, 14, 0) is scaled by 7 / 14 to (0, 7, 0), which keeps the axis.
    _angularVelocity =
        speed > _maxAngularVelocity ? velocity * (_maxAngularVelocity / speed) : velocity;
    if (_inWorld) {
        _rigidBody->setAngularVelocity(ToBt(_angularVelocity));
        _rigidBody->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force) {
    _pendingForce += force;
}

void Rigidbody::AddRelativeForce(const glm::vec3& force) {
    // Uses the rotation at the time of the call; if the body turns before the step, the stored
    // force does not turn with it.
    _pendingForce += GetTransform().Rotation() * force;
}

void Rigidbody::AddTorque(const glm::vec3& torque) {
    _pendingTorque += torque;
}

void Rigidbody::RegisterType(TypeRegistry& registry) {
    registry.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::_mass)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("drag", &Rigidbody::_drag)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("maxAngularVelocity", &Rigidbody::_maxAngularVelocity);
}

}  // namespace ink
