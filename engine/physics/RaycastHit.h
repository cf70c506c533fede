#pragma once

#include <glm/glm.hpp>

namespace ink {

class Collider;
class Entity;

// The first thing a ray met. Valid for the frame it was made in; keep handles, not these
// pointers, across frames.
struct RaycastHit {
    Entity* entity = nullptr;  // the collider's entity
    Collider* collider = nullptr;
    Entity* rigidbodyEntity = nullptr;  // the entity of the collider's rigid body; null if none
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace ink
