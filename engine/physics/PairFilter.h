#pragma once

#include <btBulletCollisionCommon.h>
#include <array>
#include <cstdint>

#include "engine/physics/BulletObjects.h"
#include "engine/physics/PhysicsWorld.h"

namespace ink {

// Decides which pairs Bullet looks at: never two static ones, never parts of one body, never
// layers the matrix keeps apart; trigger pairs only when one side moves; solid pairs only when
// one side is a dynamic body (movers do their own sweeps).
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const std::array<uint32_t, PhysicsWorld::LAYER_COUNT>& masks)
        : _masks(masks) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->getUserIndex3() >= 0 && a->getUserIndex3() == b->getUserIndex3()) {
            return false;
        }
        if (!((_masks[a->getUserIndex()] >> b->getUserIndex()) & 1u)) {
            return false;
        }
        const int flags = a->getUserIndex2() | b->getUserIndex2();
        if (flags & TRIGGER) {
            return (flags & MOVING) != 0;
        }
        return (flags & DYNAMIC) != 0;
    }

private:
    const std::array<uint32_t, PhysicsWorld::LAYER_COUNT>& _masks;
};

}  // namespace ink
