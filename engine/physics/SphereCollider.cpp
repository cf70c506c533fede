/*
 * Sizes a sphere collider by its radius, sign dropped, times the largest axis of the scale. The
 * Bullet shape and the point test follow the same rule, so they agree on the surface, while the
 * triangle output uses a plain box instead of a round mesh.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

namespace ink {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

float SphereCollider::WorldRadius() const {
    const glm::vec3 scale = WorldScale();
    // A radius of 0.5 under a scale of (1, 2, 3) becomes 1.5. CreateShape repeats this formula on
    // the scale it is handed, so the two must change together.
    return std::abs(_radius) * glm::max(scale.x, glm::max(scale.y, scale.z));
}

bool SphereCollider::ContainsPoint(const glm::vec3& point) const {
    const float r = WorldRadius();
    const glm::vec3 d = point - WorldCenter();
    // Comparing squares avoids a root. A point exactly on the surface counts as outside, so a zero
    // radius contains nothing.
    return glm::dot(d, d) < r * r;
}

void SphereCollider::AppendTriangles(std::vector<glm::vec3>& vertices,
                                     std::vector<int>& indices) const {
    AppendBox(WorldCenter(), glm::quat(1, 0, 0, 0), glm::vec3(WorldRadius()), vertices, indices);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    return std::make_unique<btSphereShape>(std::abs(_radius) *
                                           glm::max(scale.x, glm::max(scale.y, scale.z)));
}

void SphereCollider::RegisterType(TypeRegistry& registry) {
    registry.Add<SphereCollider>("SphereCollider")
        .Inherit<Collider>()
        .Field("radius", &SphereCollider::_radius);
}

}  // namespace ink
