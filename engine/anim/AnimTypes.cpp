/*
 * Passes one registry to the RegisterType function of each animation component in turn, so a
 * single call makes the whole group known to that registry.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/RigBone.h"
#include "engine/anim/SpiderRig.h"
#include "engine/anim/StickFigureRig.h"

namespace ink {

void RegisterAnimTypes(TypeRegistry& registry) {
    ClipAnimation::RegisterType(registry);
    Animator::RegisterType(registry);
    RigBone::RegisterType(registry);
    StickFigureRig::RegisterType(registry);
    SpiderRig::RegisterType(registry);
}

}  // namespace ink
