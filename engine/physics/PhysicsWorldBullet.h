#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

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
    // Goes up whenever an object joins, leaves, moves or changes shape in the world.
    uint64_t changes = 0;

    // Every object of the world filed by the bearings it covers as seen from one point, for the
    // rays a frame that are aimed at that point: a ray from a given bearing can only meet the
    // objects filed under it. Made again when the point or the world changes.
    struct Fan {
        static constexpr int BEARINGS = 128;
        struct Entry {
            btCollisionObject* object;
            float nearest;   // of its bounds to the point, along the ground
            float farthest;  // the same, the far side
        };
        glm::vec3 point{0.0f};
        uint64_t changes = 0;
        bool made = false;
        // Each bearing's objects, the farthest from the point first.
        std::array<std::vector<Entry>, BEARINGS> bearings;
        // Every object, the farthest first, with its bounds as seen from the point.
        struct Placed {
            Entry entry;
            glm::vec2 centre{0.0f};
            float radius = 0.0f;
            float distance = 0.0f;
        };
        std::vector<Placed> ordered;

        void Make(const btCollisionObjectArray& objects, const glm::vec3& at, uint64_t version);
        // The bearing `flat` (from the point, along the ground) lies in.
        static int BearingOf(float radians);
    };
    Fan fan;
};

}  // namespace ink
