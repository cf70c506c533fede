#pragma once

#include "engine/physics/Joint.h"

namespace ink {

// A ball joint whose twist axis (`axis`, local) may swing inside a cone of `swingSpan1` and
// `swingSpan2` degrees and twist by up to `twistSpan` degrees, like a shoulder or a hip.
class ConeTwistJoint : public Joint {
public:
    void SetLimits(float swingSpan1, float swingSpan2, float twistSpan);

    static void RegisterType(TypeRegistry& registry);

protected:
    std::unique_ptr<btTypedConstraint> Create(btRigidBody& own, btRigidBody* other,
                                              const btTransform& frameInOwn,
                                              const btTransform& frameInOther) const override;

private:
    float _swingSpan1 = 45.0f;
    float _swingSpan2 = 45.0f;
    float _twistSpan = 30.0f;
};

}  // namespace ink
