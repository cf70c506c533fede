/*
 * Answers rays and upright capsule sweeps against Bullet boxes, spheres and Y-axis capsules with
 * the exact tests of ShapeCast. The caster is shrunk to its centre and the target grows by the
 * caster's radius and half segment, so a single ray test serves both cases. ContactPoint later
 * undoes that growth, turning the caster's centre and the hit normal into a point on the object's
 * real surface. Both switches take whatever is neither box nor sphere for a capsule: CastSimple
 * checks IsSimple first, while ContactPoint counts on an object that has already passed it.
 */
#include "engine/physics/SimpleShapeCasts.h"

#include "engine/physics/BulletMath.h"

namespace ink {

// Capsules along X or Z are left out because the code below reads the basis's column 1 as the
// capsule's axis.
bool IsSimple(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
           (type == CAPSULE_SHAPE_PROXYTYPE &&
            static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1);
}

// The y of the local up axis in world space is the cosine of the tilt, so this limit allows about
// a quarter of a degree. Turning about the vertical does not matter, but an upside-down object
// gives -1 and fails.
bool IsUpright(const btTransform& t) {
    return t.getBasis().getColumn(1).y() > 1.0f - 1e-5f;
}

bool IsUpright(const btCollisionObject& object) {
    return IsUpright(object.getWorldTransform());
}

ShapeCast::Result CastSimple(const btCollisionShape& shape, const btTransform& t,
                             const glm::vec3& origin, const glm::vec3& direction, float maxT,
                             float radius, float halfSegment, ShapeCast::Hit& hit) {
    if (!IsSimple(shape)) {
        return ShapeCast::Result::Miss;
    }
    const bool swept = radius > 0.0f || halfSegment > 0.0f;
    const glm::vec3 centre = ToGlm(t.getOrigin());
    const glm::vec3 up(0.0f, halfSegment, 0.0f);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            if (swept && !IsUpright(t)) {
                return ShapeCast::Result::Miss;
            }
            // Adding the half segment to the box's own Y extent is right only while that axis is
            // vertical, hence the upright test above. A half height of 1 swept by a half segment
            // of 0.5 and radius 0.3 gives a core of 1.5 and a top face at 1.8.
            const glm::vec3 half =
                ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            return ShapeCast::Box(origin, direction, maxT, centre, ToGlm(t.getRotation()),
                                  half + up, radius, hit);
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            // A sphere looks the same however it is turned, so the swept case needs no upright
            // test.
            return swept ? ShapeCast::Capsule(origin, direction, maxT, centre - up, centre + up,
                                              r + radius, hit)
                         : ShapeCast::Sphere(origin, direction, maxT, centre, r, hit);
        }
        default: {
            if (swept && !IsUpright(t)) {
                return ShapeCast::Result::Miss;
            }
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const glm::vec3 axis = ToGlm(t.getBasis().getColumn(1));
            // For a ray `up` is zero and the axis may lean freely; for a sweep both segments are
            // vertical, so their half lengths simply add.
            const glm::vec3 reach = axis * capsule.getHalfHeight() + up;
            return ShapeCast::Capsule(origin, direction, maxT, centre - reach, centre + reach,
                                      capsule.getRadius() + radius, hit);
        }
    }
}

ShapeCast::Result CastSimple(const btCollisionObject& object, const glm::vec3& origin,
                             const glm::vec3& direction, float maxT, float radius,
                             float halfSegment, ShapeCast::Hit& hit) {
    return CastSimple(*object.getCollisionShape(), object.getWorldTransform(), origin, direction,
                      maxT, radius, halfSegment, hit);
}

glm::vec3 ContactPoint(const btCollisionObject& object, const glm::vec3& centre,
                       const glm::vec3& normal, float radius, float halfSegment) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& t = object.getWorldTransform();
    const glm::vec3 origin = ToGlm(t.getOrigin());
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // The nearest point of the box grown by the capsule's segment, brought back within
            // the box's own height.
            const glm::quat rotation = ToGlm(t.getRotation());
            const float halfHeight =
                static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin().y();
            // Stepping back by the radius reaches the grown box's core, and the conjugate rotation
            // brings that point into the box's frame. With a half height of 1, half segment 0.5
            // and radius 0.3, a landing at 1.8 steps back to 1.5 and is clamped to 1, the real
            // top.
            glm::vec3 local = glm::conjugate(rotation) * (centre - normal * radius - origin);
            local.y = glm::clamp(local.y, -halfHeight, halfHeight);
            return origin + rotation * local;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return origin + normal * static_cast<const btSphereShape&>(shape).getRadius();
        default: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const float r = capsule.getRadius();
            // Taking off both radii lands on the lengthened axis. The clamp to the capsule's own
            // segment works on world Y, so it relies on an upright target.
            glm::vec3 onAxis = centre - normal * (radius + r);
            onAxis.y = glm::clamp(onAxis.y, origin.y - capsule.getHalfHeight(),
                                  origin.y + capsule.getHalfHeight());
            return onAxis + normal * r;
        }
    }
}

}  // namespace ink
