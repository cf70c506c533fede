#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsWorld.h"

namespace ink {

// The Bullet world behind a PhysicsWorld, shared by its sources.
struct PhysicsWorld::Bullet {
    explicit Bullet(const std::array<uint32_t, LAYER_COUNT>& masks) : filter(masks) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Objects that move are refreshed one by one where they move.
        world.setForceUpdateAllAabbs(false);
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btEmptyShape emptyShape;
};

}  // namespace ink
