/*
 * Registers a joint with PhysicsWorld on enable and withdraws it on disable or destruction. A
 * non-null `_physics` marks the joint as registered, and each setter stores its value before
 * Rebuild registers the joint anew. A registered joint can still lack a constraint; PhysicsWorld
 * tries to create it before each step.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ink {

Joint::Joint() = default;

Joint::~Joint() {
    if (_physics) {
        _physics->RemoveJoint(*this);
    }
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    Rebuild();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    _anchor = anchor;
    Rebuild();
}

void Joint::SetAxis(const glm::vec3& axis) {
    _axis = axis;
    Rebuild();
}

// Does nothing for an unregistered joint, whose stored settings wait for OnEnable. The local copy
// keeps the world reachable if removal clears `_physics`.
void Joint::Rebuild() {
    if (_physics) {
        PhysicsWorld* physics = _physics;
        physics->RemoveJoint(*this);
        physics->AddJoint(*this);
    }
}

void Joint::OnEnable() {
    PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) {
        Log::Warning("The joint on \"", GetEntity().Name(),
                     "\" does nothing: the world has no physics.");
        return;
    }
    physics->AddJoint(*this);
}

void Joint::OnDisable() {
    if (_physics) {
        _physics->RemoveJoint(*this);
    }
}

void Joint::RegisterType(TypeRegistry& registry) {
    registry.Add<Joint>("Joint")
        .Field("connectedBody", &Joint::_connectedBody)
        .Field("anchor", &Joint::_anchor)
        .Field("axis", &Joint::_axis);
}

}  // namespace ink
