/*
 * Registers the clip, animator and bone component types by handing one registry to each type's own
 * RegisterType.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/RigBone.h"

namespace ink {

void RegisterAnimTypes(TypeRegistry& registry) {
    ClipAnimation::RegisterType(registry);
    Animator::RegisterType(registry);
    RigBone::RegisterType(registry);
}

}  // namespace ink
