/*
 * Keeps a collision volume's component state and its presence in PhysicsWorld in step. Enabling
 * adds the collider and disabling or destruction takes it out, while a changed trigger state
 * re-enters it and a changed centre rebuilds its shape. `_inWorld` guards each of these calls, so
 * a setter used outside the world just stores its value for the next AddCollider. PhysicsWorld
 * compares the world-space getters with the last synced values before each step.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace ink {

Collider::Collider() = default;

Collider::~Collider() {
    // A world torn down without callbacks still has to let go of the Bullet objects.
    if (_inWorld) {
        _physics->RemoveCollider(*this);
    }
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) {
        return;
    }
    _isTrigger = trigger;
    if (_inWorld) {
        // The pointer is copied first because `_physics` is bookkeeping that PhysicsWorld may
        // change during removal.
        PhysicsWorld* physics = _physics;
        physics->RemoveCollider(*this);
        physics->AddCollider(*this);
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::OnEnable() {
    PhysicsWorld* physics = GetWorld().GetSystem<PhysicsWorld>();
    if (!physics) {
        Log::Warning("The collider on \"", GetEntity().Name(),
                     "\" does nothing: the world has no physics.");
        return;
    }
    physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_inWorld) {
        _physics->RemoveCollider(*this);
    }
}

void Collider::ShapeChanged() {
    if (_inWorld) {
        _physics->RebuildShape(*this);
    }
}

glm::vec3 Collider::WorldScale() const {
    return glm::abs(GetTransform().LossyScale());
}

glm::vec3 Collider::WorldCenter() const {
    const Transform& t = GetTransform();
    const glm::quat rotation = _upright ? glm::quat(1, 0, 0, 0) : t.Rotation();
    // The offset takes the signed scale, unlike WorldScale, so mirroring carries over: a centre x
    // of 1 under scale -2 lands at -2 before rotation.
    return t.Position() + rotation * (_center * t.LossyScale());
}

glm::quat Collider::WorldRotation() const {
    return _upright ? glm::quat(1, 0, 0, 0) : GetTransform().Rotation();
}

void Collider::AppendBox(const glm::vec3& centre, const glm::quat& rotation,
                         const glm::vec3& halfExtents, std::vector<glm::vec3>& vertices,
                         std::vector<int>& indices) {
    // Indices start after the vertices already present, so several colliders can append to one
    // buffer.
    const int base = int(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of `i` pick the sign of x, y and z: corner 5 (binary 101) is +x, -y, +z.
        const glm::vec3 corner((i & 1) ? halfExtents.x : -halfExtents.x,
                               (i & 2) ? halfExtents.y : -halfExtents.y,
                               (i & 4) ? halfExtents.z : -halfExtents.z);
        vertices.push_back(centre + rotation * corner);
    }
    // Counter-clockwise seen from outside, so the top faces point up.
    static constexpr int FACES[12][3] = {
        {0, 2, 1}, {1, 2, 3},  // -z
        {4, 5, 6}, {5, 7, 6},  // +z
        {0, 1, 4}, {1, 5, 4},  // -y
        {2, 6, 3}, {3, 6, 7},  // +y
        {0, 4, 2}, {2, 4, 6},  // -x
        {1, 3, 5}, {3, 7, 5},  // +x
    };
    for (const auto& face : FACES) {
        for (int corner : face) {
            indices.push_back(base + corner);
        }
    }
}

void Collider::RegisterType(TypeRegistry& registry) {
    registry.Add<Collider>("Collider")
        .Field("isTrigger", &Collider::_isTrigger)
        .Field("center", &Collider::_center);
}

}  // namespace ink
