#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace ink {

class PhysicsWorld;
class Rigidbody;
class TypeRegistry;

// Ties the Rigidbody on its own entity to `connectedBody` (or to its place in the world when
// there is none) at `anchor`, a point in the entity's local space. The constraint exists while
// the joint is enabled and both bodies are in the world; it comes back when they return.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    const Handle<Rigidbody>& ConnectedBody() const { return _connectedBody; }
    void SetConnectedBody(Rigidbody* body);
    const glm::vec3& Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor);
    // The joint's main axis in the entity's local space: a hinge turns about it, a cone-twist
    // joint twists about it.
    const glm::vec3& Axis() const { return _axis; }
    void SetAxis(const glm::vec3& axis);

    bool HasConstraint() const { return _constraint != nullptr; }

    static void RegisterType(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The constraint between `own` and `other` (null: the world). `frameInOwn` is the anchor
    // frame in the own body's space with X along `axis`; `frameInOther` the same frame in the
    // other body's space (in world space without one).
    virtual std::unique_ptr<btTypedConstraint> Create(btRigidBody& own, btRigidBody* other,
                                                      const btTransform& frameInOwn,
                                                      const btTransform& frameInOther) const = 0;
    // A setting changed: the constraint is made again.
    void Rebuild();

    glm::vec3 _axis{1.0f, 0.0f, 0.0f};

private:
    friend class PhysicsWorld;

    Handle<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};

    // Bookkeeping owned by PhysicsWorld.
    PhysicsWorld* _physics = nullptr;
    Rigidbody* _own = nullptr;
    Rigidbody* _other = nullptr;
    std::unique_ptr<btTypedConstraint> _constraint;
};

}  // namespace ink
