/*
 * Checks a triangle list supplied by code, keeps one copy for export as world-space triangles and
 * a second in Bullet's form for the collision shape. SetMesh replaces both copies together, then
 * has the shape rebuilt if the collider is in the world.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

namespace ink {

MeshCollider::MeshCollider() {
    // Keeps the mesh out of any rigid body's compound shape.
    _ownObject = true;
}

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    // Both checks run before any member changes, so a rejected mesh leaves the previous one whole.
    // Empty lists pass.
    if (indices.size() % 3 != 0) {
        Log::Error("The mesh collider on \"", GetEntity().Name(), "\" got ", indices.size(),
                   " indices, not three per triangle; the mesh is unchanged.");
        return;
    }
    for (int i : indices) {
        if (i < 0 || size_t(i) >= vertices.size()) {
            Log::Error("The mesh collider on \"", GetEntity().Name(), "\" got the index ", i,
                       " for ", vertices.size(), " vertices; the mesh is unchanged.");
            return;
        }
    }
    // Filled while the parameters still hold their data; the moves below empty them.
    auto triangles = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < indices.size(); i += 3) {
        triangles->addTriangle(ToBt(vertices[indices[i]]), ToBt(vertices[indices[i + 1]]),
                               ToBt(vertices[indices[i + 2]]));
    }
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    // The shape in the world still points into the old triangles until it is replaced.
    std::unique_ptr<btTriangleMesh> old = std::move(_triangles);
    _triangles = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::AppendTriangles(std::vector<glm::vec3>& vertices,
                                   std::vector<int>& indices) const {
    const glm::mat4 toWorld = GetTransform().LocalToWorld();
    const int base = int(vertices.size());
    for (const glm::vec3& v : _vertices) {
        // The centre is added in local space, so the entity's scale and rotation apply to it too.
        vertices.push_back(glm::vec3(toWorld * glm::vec4(v + Center(), 1.0f)));
    }
    for (int i : _indices) {
        indices.push_back(base + i);
    }
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    if (!_triangles || _triangles->getNumTriangles() == 0) {
        // A triangle BVH needs at least one triangle, so a collider without a mesh gets a shape
        // that touches nothing.
        return std::make_unique<btEmptyShape>();
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(_triangles.get(), true);
    // Scaling sits on the shape and the stored triangles stay in local units, so a new scale needs
    // only a new shape.
    shape->setLocalScaling(ToBt(scale));
    return shape;
}

void MeshCollider::RegisterType(TypeRegistry& registry) {
    registry.Add<MeshCollider>("MeshCollider").Inherit<Collider>();
}

}  // namespace ink
