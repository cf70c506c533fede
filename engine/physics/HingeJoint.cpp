/*
 * Builds a Bullet hinge from the anchor frames it is given, with optional angle limits kept in
 * degrees. New limits reach a live hinge through Rebuild.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

namespace ink {

void HingeJoint::SetLimits(bool useLimits, float lowerDegrees, float upperDegrees) {
    _useLimits = useLimits;
    _lowerLimit = lowerDegrees;
    _upperLimit = upperDegrees;
    Rebuild();
}

std::unique_ptr<btTypedConstraint> HingeJoint::Create(btRigidBody& own, btRigidBody* other,
                                                      const btTransform& frameInOwn,
                                                      const btTransform& frameInOther) const {
    // Bullet hinges turn about the frame's Z axis; ours is X.
    const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // `toZ` multiplies from the right, so it turns the frame about its own Y and its new Z lies
    // along the old X. Both frames need the same turn to stay aligned.
    std::unique_ptr<btHingeConstraint> hinge =
        other
            ? std::make_unique<btHingeConstraint>(own, *other, frameInOwn * toZ, frameInOther * toZ)
            : std::make_unique<btHingeConstraint>(own, frameInOwn * toZ);
    // Without this call a Bullet hinge turns freely.
    if (_useLimits) {
        hinge->setLimit(glm::radians(_lowerLimit), glm::radians(_upperLimit));
    }
    return hinge;
}

void HingeJoint::RegisterType(TypeRegistry& registry) {
    registry.Add<HingeJoint>("HingeJoint")
        .Inherit<Joint>()
        .Field("useLimits", &HingeJoint::_useLimits)
        .Field("lowerLimit", &HingeJoint::_lowerLimit)
        .Field("upperLimit", &HingeJoint::_upperLimit);
}

}  // namespace ink
