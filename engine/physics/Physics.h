#pragma once

#include <glm/glm.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace ink {

// Game code's way into the current world's physics: ray casts, gravity and the layer matrix.
// The world must have a PhysicsWorld.
class Physics {
public:
    // See PhysicsWorld::Raycast; `skipTree` is the body a sight or aiming ray is cast for.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = PhysicsWorld::MAX_RAY_DISTANCE,
                        uint32_t layerMask = PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                        const Entity* skipTree = nullptr);

    // See PhysicsWorld::RaycastToward: the way for rays that many cast at one point a frame.
    static bool RaycastToward(const glm::vec3& origin, const glm::vec3& target, RaycastHit& hit,
                              float reach,
                              uint32_t layerMask = PhysicsWorld::DEFAULT_RAYCAST_LAYERS,
                              const Entity* skipTree = nullptr);

    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

private:
    static PhysicsWorld& Current();
};

}  // namespace ink
