#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace ink {

class Entity;
class TypeRegistry;

enum class BoneShape { None, Capsule, Sphere };

// What a bone looks like, for whoever draws rigs: the shape is swept from the bone's origin
// along `axis` (a unit vector in the bone's own frame) for `length` metres with `radius`; a
// sphere sits at the origin. Rigs are drawn from these alone, without knowing the rig.
//
// Content fields: `shape` (None, Capsule, Sphere), `axis`, `length`, `radius`.
class RigBone : public Component {
public:
    // Where one bone of a rig sits below its parent and how it is drawn: what a rig builder
    // lays out.
    struct Layout {
        std::string name;
        std::string parent;  // empty: directly below the rig's entity
        glm::vec3 position;  // local, in the parent's frame
        glm::vec3 rotation;  // local Euler degrees
        BoneShape shape;
        glm::vec3 axis;
        float length;
        float radius;
    };

    BoneShape Shape() const { return _shape; }
    const glm::vec3& Axis() const { return _axis; }
    float Length() const { return _length; }
    float Radius() const { return _radius; }
    void Set(BoneShape shape, const glm::vec3& axis, float length, float radius);

    // The drawn segment in world space (both ends equal for a sphere) and its world radius
    // (the radius times the largest scale axis).
    glm::vec3 WorldStart() const;
    glm::vec3 WorldEnd() const;
    float WorldRadius() const;

    // Makes every bone of `bones` exist below `root` in rig proportions. Bones already there
    // (written into a template to hold weapon models, a hat, ...) keep their children and
    // components; each bone is given its place and a RigBone.
    static void BuildRig(Entity& root, const std::vector<Layout>& bones);

    static void RegisterType(TypeRegistry& registry);

private:
    BoneShape _shape = BoneShape::Capsule;
    glm::vec3 _axis{0.0f, 1.0f, 0.0f};
    float _length = 0.0f;
    float _radius = 0.05f;
};

}  // namespace ink
