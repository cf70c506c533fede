#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Entity.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Collider.h"

namespace ink {

class Collider;

// Whether `collider` belongs to `tree`: the tree's root entity or any entity below it.
inline bool InTree(const Collider& collider, const Entity* tree) {
    if (!tree) {
        return false;
    }
    for (const Entity* e = &collider.GetEntity(); e; e = e->Parent()) {
        if (e == tree) {
            return true;
        }
    }
    return false;
}

// The closest solid hit along a ray through one object, skipping the collider that holds the
// ray's origin, the colliders of `skipTree` and the parts of a body on layers outside the mask.
class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask,
                const Entity* skipTree)
        : ClosestRayResultCallback(from, to),
          _layerMask(layerMask),
          _origin(ToGlm(from)),
          _skipTree(skipTree) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int flags = object->getUserIndex2();
        if (flags & TRIGGER) {
            return false;
        }
        // A body's parts are checked one by one in addSingleResult.
        return (flags & BODY) || ((_layerMask >> object->getUserIndex()) & 1u);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        Collider* collider = ColliderOf(result.m_collisionObject, child);
        if (!collider || collider->ContainsPoint(_origin) || InTree(*collider, _skipTree)) {
            return m_closestHitFraction;
        }
        if ((result.m_collisionObject->getUserIndex2() & BODY) &&
            !((_layerMask >> collider->GetEntity().Layer()) & 1u)) {
            return m_closestHitFraction;
        }
        hitCollider = collider;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    Collider* hitCollider = nullptr;

private:
    uint32_t _layerMask;
    glm::vec3 _origin;
    const Entity* _skipTree;
};

}  // namespace ink
