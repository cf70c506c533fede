#pragma once

#include <btBulletCollisionCommon.h>

namespace ink {

class Collider;

// What each Bullet object carries, so filters never chase pointers: the user index is the
// layer, the second user index these flags, the third the object slot of the body it belongs to
// or rides on (-1 for none); the user pointer is the Rigidbody of a body object or the Collider
// of a standalone one. Every collider shape points at its Collider.
enum ObjectFlags : int {
    TRIGGER = 1,
    DYNAMIC = 2,
    KINEMATIC = 4,
    MOVER = 8,
    BODY = 16,
};
constexpr int MOVING = DYNAMIC | KINEMATIC | MOVER;

// The collider behind a Bullet object: the standalone one, or the part `childIndex` of a body's
// compound (its first part when the index is out of range).
Collider* ColliderOf(const btCollisionObject* object, int childIndex);

}  // namespace ink
