#pragma once

#include "engine/physics/Collider.h"

namespace ink {

// A capsule along the entity's local Y axis: `height` is the full height, end caps included
// (never less than the diameter), `radius` the cap radius. The entity's Y scale scales the
// height, the larger of its X and Z scales the radius.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

    // World-space radius and full height.
    float WorldRadius() const;
    float WorldHeight() const;

    bool ContainsPoint(const glm::vec3& point) const override;
    void AppendTriangles(std::vector<glm::vec3>& vertices,
                         std::vector<int>& indices) const override;

    static void RegisterType(TypeRegistry& registry);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

    float _radius = 0.5f;
    float _height = 2.0f;
};

}  // namespace ink
