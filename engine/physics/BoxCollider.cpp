/*
 * Turns a local size into an oriented world-space box, with the point test, the triangles and the
 * Bullet shape all using half of its absolute value.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

namespace ink {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

glm::vec3 BoxCollider::HalfExtents() const {
    // A negative size acts as its mirror: (-2, 1, 1) at scale 1 gives (1, 0.5, 0.5).
    return glm::abs(_size) * 0.5f * WorldScale();
}

bool BoxCollider::ContainsPoint(const glm::vec3& point) const {
    const glm::vec3 local = glm::inverse(WorldRotation()) * (point - WorldCenter());
    const glm::vec3 half = HalfExtents();
    // The comparison is strict, so a point exactly on a face is outside.
    return glm::all(glm::lessThan(glm::abs(local), half));
}

void BoxCollider::AppendTriangles(std::vector<glm::vec3>& vertices,
                                  std::vector<int>& indices) const {
    AppendBox(WorldCenter(), WorldRotation(), HalfExtents(), vertices, indices);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    return std::make_unique<btBoxShape>(ToBt(glm::abs(_size) * 0.5f * scale));
}

void BoxCollider::RegisterType(TypeRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider").Inherit<Collider>().Field("size", &BoxCollider::_size);
}

}  // namespace ink
