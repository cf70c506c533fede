#pragma once

#include "engine/physics/Collider.h"

namespace ink {

// A sphere of `radius` around `center`; the largest axis of the entity's scale scales it.
class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    bool ContainsPoint(const glm::vec3& point) const override;
    void AppendTriangles(std::vector<glm::vec3>& vertices,
                         std::vector<int>& indices) const override;

    static void RegisterType(TypeRegistry& registry);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    float WorldRadius() const;

    float _radius = 0.5f;
};

}  // namespace ink
