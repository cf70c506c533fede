#pragma once

namespace ink {

class TypeRegistry;

// Registers the animation components: ClipAnimation, Animator and RigBone (and the BoneShape
// enum). The game's own rigs, built from RigBone layouts, are the game's to register.
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace ink
