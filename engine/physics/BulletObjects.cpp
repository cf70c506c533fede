/*
 * Finds the collider behind a Bullet object through the user pointer of its shape, or of one child
 * shape for a body.
 */
#include "engine/physics/BulletObjects.h"

#include "engine/physics/Collider.h"

namespace ink {

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (object->getUserIndex2() & BODY) {
        if (!shape->isCompound()) {
            return nullptr;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) {
            childIndex = 0;
        }
        // Must come before the lookup: an empty compound also gets index 0, which it does not
        // have.
        if (compound->getNumChildShapes() == 0) {
            return nullptr;
        }
        return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

}  // namespace ink
