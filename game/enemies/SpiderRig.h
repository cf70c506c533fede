#pragma once

#include <vector>

#include "engine/anim/RigBone.h"
#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Builds a large spider below its entity when it wakes: a Body sphere 0.55 m up with an Abdomen
// behind it, and eight two-segment legs UpperLeg{L,R}{1..4} > LowerLeg{L,R}{1..4}, 1 at the
// front. Each upper leg is turned about Y to face out from the body, so in its own frame the
// leg reaches out along +X: a clip turns it about Y to stride and about Z to lift (positive Z
// raises an upper leg, and bends a lower leg outward). The feet rest on the ground about 1.1 m
// out from the centre.
class SpiderRig : public ink::Component {
public:
    static const std::vector<ink::RigBone::Layout>& Bones();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Awake() override;
};
