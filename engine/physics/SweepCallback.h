#pragma once

#include <btBulletCollisionCommon.h>
#include <cstdint>

#include "engine/physics/BulletObjects.h"

namespace ink {

// The closest hit a mover's capsule would run into: static and kinematic solids and other
// movers on layers that collide with the mover's, never surfaces it is moving away from.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const btCollisionObject* self, uint32_t layers, const btVector3& direction)
        : _self(self), _layers(layers), _direction(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == _self) {
            return false;
        }
        if (object->getUserIndex2() & (TRIGGER | DYNAMIC)) {
            return false;
        }
        return (_layers >> object->getUserIndex()) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
        if (normal.dot(_direction) > -1e-4f) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        hitNormal = normal;
        hitPoint = result.m_hitPointLocal;
        return result.m_hitFraction;
    }

    btVector3 hitNormal{0, 0, 0};
    btVector3 hitPoint{0, 0, 0};  // world space, whatever Bullet's name says

private:
    const btCollisionObject* _self;
    uint32_t _layers;
    btVector3 _direction;
};

}  // namespace ink
