/*
 * Holds a bone's drawn shape, turns it into a world-space segment and radius through the entity's
 * transform, and builds whole rigs from layout lists. BuildRig passes every layout through Set, so
 * built bones get its normalised axis and sphere rule.
 */
#include "engine/anim/RigBone.h"

#include <cassert>

#include "engine/anim/AnimationTargets.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink {

void RigBone::Set(BoneShape shape, const glm::vec3& axis, float length, float radius) {
    _shape = shape;
    // Normalising a zero vector would divide by zero, so it becomes +Y; (0, 0, 2) becomes (0, 0,
    // 1), leaving reach to the length.
    _axis = glm::length(axis) > 0.0f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    // Zero length makes WorldEnd coincide with WorldStart.
    _length = shape == BoneShape::Sphere ? 0.0f : length;
    _radius = radius;
}

glm::vec3 RigBone::WorldStart() const {
    return GetTransform().Position();
}

glm::vec3 RigBone::WorldEnd() const {
    return GetTransform().TransformPoint(_axis * _length);
}

float RigBone::WorldRadius() const {
    // Mirrored bones have negative scale: with (-2, 1, 1), radius 0.05 gives 0.1.
    const glm::vec3 s = glm::abs(GetTransform().LossyScale());
    return _radius * std::max(s.x, std::max(s.y, s.z));
}

void RigBone::BuildRig(Entity& root, const std::vector<Layout>& bones) {
    for (const Layout& layout : bones) {
        // Parents are looked up by name, so they must already exist, possibly from an earlier pass
        // of this loop.
        Entity* parent =
            layout.parent.empty() ? &root : AnimationTargets::FindTarget(root, layout.parent);
        assert(parent && "a rig lists each bone after its parent");
        Entity* bone = parent->Find(layout.name);
        if (!bone) {
            bone = root.GetWorld().CreateEntity(layout.name, parent);
        }
        Transform& t = bone->GetTransform();
        t.SetLocalPosition(layout.position);
        t.SetLocalEulerAngles(layout.rotation);
        // Overwrites any scale an existing bone had.
        t.SetLocalScale(glm::vec3(1.0f));
        RigBone* rigBone = bone->GetComponent<RigBone>();
        if (!rigBone) {
            rigBone = bone->AddComponent<RigBone>();
        }
        rigBone->Set(layout.shape, layout.axis, layout.length, layout.radius);
    }
}

void RigBone::RegisterType(TypeRegistry& registry) {
    registry.AddEnum<BoneShape>("BoneShape", {{"None", BoneShape::None},
                                              {"Capsule", BoneShape::Capsule},
                                              {"Sphere", BoneShape::Sphere}});
    registry.Add<RigBone>("RigBone")
        .Field("shape", &RigBone::_shape)
        .Field("axis", &RigBone::_axis)
        .Field("length", &RigBone::_length)
        .Field("radius", &RigBone::_radius);
}

}  // namespace ink
