/*
 * Holds two swing spans and a twist span in degrees and turns them into a Bullet cone-twist
 * constraint on demand. SetLimits stores all three before it calls Joint's Rebuild, because Create
 * reads the fields when the constraint is made again.
 */
#include "engine/physics/ConeTwistJoint.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

namespace ink {

void ConeTwistJoint::SetLimits(float swingSpan1, float swingSpan2, float twistSpan) {
    _swingSpan1 = swingSpan1;
    _swingSpan2 = swingSpan2;
    _twistSpan = twistSpan;
    Rebuild();
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::Create(btRigidBody& own, btRigidBody* other,
                                                          const btTransform& frameInOwn,
                                                          const btTransform& frameInOther) const {
    std::unique_ptr<btConeTwistConstraint> cone =
        other ? std::make_unique<btConeTwistConstraint>(own, *other, frameInOwn, frameInOther)
              : std::make_unique<btConeTwistConstraint>(own, frameInOwn);
    // Bullet takes radians, so a span of 45 degrees is passed as about 0.785.
    cone->setLimit(glm::radians(_swingSpan1), glm::radians(_swingSpan2), glm::radians(_twistSpan));
    return cone;
}

void ConeTwistJoint::RegisterType(TypeRegistry& registry) {
    registry.Add<ConeTwistJoint>("ConeTwistJoint")
        .Inherit<Joint>()
        .Field("swingSpan1", &ConeTwistJoint::_swingSpan1)
        .Field("swingSpan2", &ConeTwistJoint::_swingSpan2)
        .Field("twistSpan", &ConeTwistJoint::_twistSpan);
}

}  // namespace ink
