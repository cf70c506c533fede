#pragma once

#include <string>
#include <vector>

#include "engine/anim/RigBone.h"
#include "engine/core/Component.h"

namespace ink {
class TypeRegistry;
}

// Builds the bones of a 1.8 m stick figure below its entity when it wakes (any bones the
// content already holds are kept and put in place). The entity's origin is between the feet,
// facing +Z. Bones: Hips > Spine > Neck > Head > HatSocket; Spine > UpperArm > LowerArm > Hand
// (L and R), HandR > WeaponSocket; Hips > UpperLeg > LowerLeg (L and R). Limbs are capsules
// hanging down from their joints, the head a sphere; a weapon under WeaponSocket points its +Z
// along the right forearm, so it aims forward when the arm does.
class StickFigureRig : public ink::Component {
public:
    static const std::vector<ink::RigBone::Layout>& Bones();
    // The bones a "legs" clip component drives (hips bob and stride) and those of the upper body.
    static const std::vector<std::string>& LegBones();
    static const std::vector<std::string>& UpperBodyBones();

    static void RegisterType(ink::TypeRegistry& registry);

protected:
    void Awake() override;
};
