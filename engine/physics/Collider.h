#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace ink {

class PhysicsWorld;
class Rigidbody;
class TypeRegistry;

// A collision volume on an entity. It follows the entity's world transform (scale included)
// and takes part in the physics world while it is enabled on an active entity: deactivating,
// disabling or destroying it takes it out of the world at once.
//
// A collider whose entity or an ancestor carries an enabled Rigidbody is part of that body
// (the nearest one up the hierarchy); any other collider is static. A trigger volume never
// blocks anything: it reports overlaps through the trigger hooks of the components on both
// entities, for pairs in which at least one side moves (a rigid body, kinematic or not, or a
// character mover). Content fields: `isTrigger`, `center` (in the entity's local space).
class Collider : public Component {
public:
    // Out of line: the Bullet members are incomplete types here.
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The enabled body this collider belongs to or rides on; null for a static collider.
    Rigidbody* AttachedRigidbody() const { return _body; }
    // In the physics world right now.
    bool IsInWorld() const { return _inWorld; }

    // The volume's centre and orientation in world space.
    glm::vec3 WorldCenter() const;
    glm::quat WorldRotation() const;
    // The entity's absolute world scale.
    glm::vec3 WorldScale() const;
    // True when a world-space point lies inside the volume (surfaces have no inside).
    virtual bool ContainsPoint(const glm::vec3& point) const = 0;
    // World-space triangles that stand for the volume (for building navigation meshes); round
    // shapes give their bounding box.
    virtual void AppendTriangles(std::vector<glm::vec3>& vertices,
                                 std::vector<int>& indices) const = 0;

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The Bullet shape for the collider's own dimensions at `scale` (the entity's absolute world
    // scale).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // A dimension changed: the shape is rebuilt now when the collider is in the world.
    void ShapeChanged();
    // Appends the eight corners of a box (centre, rotation, half extents) as twelve triangles.
    static void AppendBox(const glm::vec3& centre, const glm::quat& rotation,
                          const glm::vec3& halfExtents, std::vector<glm::vec3>& vertices,
                          std::vector<int>& indices);

    // Character movers stay upright whatever the entity's rotation.
    bool _upright = false;
    // Movers and meshes are never part of a rigid body.
    bool _ownObject = false;

private:
    friend class PhysicsWorld;
    friend class CharacterMover;

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};

    // Bookkeeping owned by PhysicsWorld.
    PhysicsWorld* _physics = nullptr;
    bool _inWorld = false;
    Rigidbody* _body = nullptr;  // the body it is part of, or (a trigger) rides on
    std::unique_ptr<btCollisionShape> _shape;
    glm::vec3 _shapeScale{0.0f};
    // Standalone colliders (static ones, triggers, movers) have their own object; colliders that
    // are part of a body are children of the body's compound shape.
    std::unique_ptr<btCollisionObject> _object;
    int _layer = 0;
    uint32_t _flags = 0;
    glm::vec3 _syncedPosition{0.0f};
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ink
