#pragma once

#include "engine/physics/Joint.h"

namespace ink {

// A hinge about `axis` (local) through the anchor, like an elbow or a knee. With `useLimits`
// the angle stays between `lowerLimit` and `upperLimit` degrees.
class HingeJoint : public Joint {
public:
    void SetLimits(bool useLimits, float lowerDegrees, float upperDegrees);

    static void RegisterType(TypeRegistry& registry);

protected:
    std::unique_ptr<btTypedConstraint> Create(btRigidBody& own, btRigidBody* other,
                                              const btTransform& frameInOwn,
                                              const btTransform& frameInOther) const override;

private:
    bool _useLimits = false;
    float _lowerLimit = -90.0f;
    float _upperLimit = 90.0f;
};

}  // namespace ink
