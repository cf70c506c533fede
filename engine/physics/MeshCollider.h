#pragma once

#include "engine/physics/Collider.h"

class btTriangleMesh;

namespace ink {

// A static triangle mesh (level geometry) given by code in the entity's local space. It is
// never part of a rigid body and has no inside: rays that start behind a face do not hit it.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Three indices per triangle.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }

    bool ContainsPoint(const glm::vec3& point) const override { return false; }
    void AppendTriangles(std::vector<glm::vec3>& vertices,
                         std::vector<int>& indices) const override;

    static void RegisterType(TypeRegistry& registry);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    std::vector<glm::vec3> _vertices;
    std::vector<int> _indices;
    // Bullet keeps pointers into the triangle data, which must outlive the shape.
    std::unique_ptr<btTriangleMesh> _triangles;
};

}  // namespace ink
