/*
 * Scales a radius and a full height into a capsule through two shared helpers, so that the point
 * test, the triangles and the Bullet shape agree. The setters keep the raw values, and limits are
 * applied only when a size is worked out.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

namespace ink {
namespace {

float ScaledRadius(float radius, const glm::vec3& scale) {
    return std::abs(radius) * glm::max(scale.x, scale.z);
}

float ScaledHeight(float radius, float height, const glm::vec3& scale) {
    // Keeps the middle segment from going negative: radius 0.5 with height 0.6 at scale 1 gives
    // 1.0, a sphere.
    return glm::max(std::abs(height) * scale.y, 2.0f * ScaledRadius(radius, scale));
}

}  // namespace

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

float CapsuleCollider::WorldRadius() const {
    return ScaledRadius(_radius, WorldScale());
}

float CapsuleCollider::WorldHeight() const {
    return ScaledHeight(_radius, _height, WorldScale());
}

bool CapsuleCollider::ContainsPoint(const glm::vec3& point) const {
    const float r = WorldRadius();
    // Distance from the centre to each cap's centre: height 2 and radius 0.5 give 0.5.
    const float halfSegment = WorldHeight() * 0.5f - r;
    const glm::vec3 local = glm::inverse(WorldRotation()) * (point - WorldCenter());
    const glm::vec3 nearest(0.0f, glm::clamp(local.y, -halfSegment, halfSegment), 0.0f);
    const glm::vec3 d = local - nearest;
    return glm::dot(d, d) < r * r;
}

void CapsuleCollider::AppendTriangles(std::vector<glm::vec3>& vertices,
                                      std::vector<int>& indices) const {
    const float r = WorldRadius();
    // The triangles are those of the enclosing box, so its corners reach beyond the round surface.
    AppendBox(WorldCenter(), WorldRotation(), glm::vec3(r, WorldHeight() * 0.5f, r), vertices,
              indices);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    const float r = ScaledRadius(_radius, scale);
    // Bullet takes the length between the cap centres, so both radii come off.
    return std::make_unique<btCapsuleShape>(r, ScaledHeight(_radius, _height, scale) - 2.0f * r);
}

void CapsuleCollider::RegisterType(TypeRegistry& registry) {
    registry.Add<CapsuleCollider>("CapsuleCollider")
        .Inherit<Collider>()
        .Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height);
}

}  // namespace ink
