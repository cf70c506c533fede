/*
 * Forwards each static call to the PhysicsWorld of whatever world is current at that moment. No
 * pointer is kept between calls, so once the current world changes, the next call reaches the new
 * world's physics.
 */
#include "engine/physics/Physics.h"

#include <cassert>

#include "engine/core/World.h"

namespace ink {

PhysicsWorld& Physics::Current() {
    PhysicsWorld* physics = World::Current().GetSystem<PhysicsWorld>();
    // Having a PhysicsWorld is the caller's duty: with NDEBUG defined this check is compiled out,
    // and the reference below needs a real object.
    assert(physics && "the world has no PhysicsWorld");
    return *physics;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, const Entity* skipTree) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, skipTree);
}

bool Physics::RaycastToward(const glm::vec3& origin, const glm::vec3& target, RaycastHit& hit,
                            float reach, uint32_t layerMask, const Entity* skipTree) {
    return Current().RaycastToward(origin, target, hit, reach, layerMask, skipTree);
}

glm::vec3 Physics::Gravity() {
    return Current().Gravity();
}

void Physics::SetGravity(const glm::vec3& gravity) {
    Current().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Current().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return Current().GetIgnoreLayerCollision(layerA, layerB);
}

}  // namespace ink
