#pragma once

namespace ink {

class TypeRegistry;

// Registers the animation components: ClipAnimation, Animator, RigBone, StickFigureRig and
// SpiderRig (and the BoneShape enum).
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace ink
