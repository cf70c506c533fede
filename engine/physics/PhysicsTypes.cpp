/*
 * Registers the physics component types with a type registry in one call, in an order that lets
 * derived types inherit fields already registered by their bases.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CameraArm.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ink {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    // Bases first: the derived types take over their fields.
    Collider::RegisterType(registry);
    BoxCollider::RegisterType(registry);
    SphereCollider::RegisterType(registry);
    CapsuleCollider::RegisterType(registry);
    MeshCollider::RegisterType(registry);
    // Must stay after CapsuleCollider, the class it derives from.
    CharacterMover::RegisterType(registry);
    Rigidbody::RegisterType(registry);
    Joint::RegisterType(registry);
    // HingeJoint and ConeTwistJoint call Inherit<Joint>, so Joint has to be registered before
    // both.
    HingeJoint::RegisterType(registry);
    ConeTwistJoint::RegisterType(registry);
    CameraArm::RegisterType(registry);
}

}  // namespace ink
