#pragma once

#include "engine/physics/Collider.h"

namespace ink {

// A box of `size` (full edge lengths in the entity's local space) around `center`.
class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    bool ContainsPoint(const glm::vec3& point) const override;
    void AppendTriangles(std::vector<glm::vec3>& vertices,
                         std::vector<int>& indices) const override;

    static void RegisterType(TypeRegistry& registry);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    glm::vec3 HalfExtents() const;

    glm::vec3 _size{1.0f};
};

}  // namespace ink
