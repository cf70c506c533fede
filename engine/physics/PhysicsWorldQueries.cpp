#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Profile.h"
#include "engine/physics/BroadphaseWalk.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/RayCallback.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SimpleShapeCasts.h"
#include "engine/physics/SweepCallback.h"

namespace ink {
namespace {

// How far a body part may stand off a ray that Bullet's general test still reports as a hit:
// its collision margin and the tolerance of its iterations.
constexpr float NEAR_MISS = 0.05f;

// Whether a ray could meet a part of a body (a compound). Bullet's general test of a compound
// is slow, and hundreds of sight rays a frame pass near crowds of bodies; the parts are boxes,
// spheres and capsules, so an exact test of each, grown by NEAR_MISS, tells which ones the ray
// cannot touch. A ray that may touch one still gets Bullet's own answer, so no hit changes.
bool MayHitBodyParts(const btCollisionObject& object, const glm::vec3& origin,
                     const glm::vec3& unit, float maxT) {
    const btCollisionShape& shape = *object.getCollisionShape();
    // Not a compound, so there are no parts to rule out and the general test has to decide.
    if (!shape.isCompound()) {
        return true;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const btTransform& body = object.getWorldTransform();
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape& part = *compound.getChildShape(i);
        // Children are stored relative to the body, so the world pose of a part is the body's pose
        // times its own.
        const btTransform t = body * compound.getChildTransform(i);
        const glm::vec3 centre = ToGlm(t.getOrigin());
        ShapeCast::Hit hit;
        ShapeCast::Result result = ShapeCast::Result::Hit;
        switch (part.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                result = ShapeCast::Box(
                    origin, unit, maxT, centre, ToGlm(t.getRotation()),
                    ToGlm(static_cast<const btBoxShape&>(part).getHalfExtentsWithMargin()),
                    NEAR_MISS, hit);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                result = ShapeCast::Sphere(
                    origin, unit, maxT, centre,
                    static_cast<const btSphereShape&>(part).getRadius() + NEAR_MISS, hit);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& capsule = static_cast<const btCapsuleShape&>(part);
                // Bullet's half height leaves out the round caps. With a half height of 0.5 and a
                // radius of 0.3, the segment between the cap centres is 1 long and the whole
                // capsule 1.6.
                const glm::vec3 reach =
                    ToGlm(t.getBasis().getColumn(capsule.getUpAxis())) * capsule.getHalfHeight();
                result = ShapeCast::Capsule(origin, unit, maxT, centre - reach, centre + reach,
                                            capsule.getRadius() + NEAR_MISS, hit);
                break;
            }
            default:
                // A part of some other shape cannot be ruled out here, so the ray goes to Bullet.
                return true;
        }
        // Starting inside a grown part counts as a possible hit too, since the origin may still be
        // outside the real one.
        if (result != ShapeCast::Result::Miss) {
            return true;
        }
    }
    return false;
}

// A ray against the parts of a body, each of them a simple shape: the nearest part hit within
// `maxT` on a layer in `layerMask`, skipping parts that contain the origin or belong to
// `skipTree`. False, touching nothing, when a part is not simple and the body needs Bullet's
// general test, whose answers stray by millimetres and take in rays passing a few centimetres
// wide of a part.
bool CastBodyParts(const btCollisionObject& object, const glm::vec3& origin, const glm::vec3& unit,
                   uint32_t layerMask, const Entity* skipTree, float& best, Collider*& bestCollider,
                   glm::vec3& bestNormal) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (!shape.isCompound()) {
        return false;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    const int count = compound.getNumChildShapes();
    for (int i = 0; i < count; ++i) {
        if (!IsSimple(*compound.getChildShape(i))) {
            return false;
        }
    }
    const btTransform& body = object.getWorldTransform();
    for (int i = 0; i < count; ++i) {
        const btCollisionShape& part = *compound.getChildShape(i);
        // Where the part is comes first: most parts a ray passes are missed, and what a part
        // belongs to is a walk through entities elsewhere in memory.
        ShapeCast::Hit cast;
        if (CastSimple(part, body * compound.getChildTransform(i), origin, unit, best, 0.0f, 0.0f,
                       cast) != ShapeCast::Result::Hit ||
            !(cast.t < best)) {
            continue;
        }
        auto* collider = static_cast<Collider*>(part.getUserPointer());
        if (!collider || !((layerMask >> collider->GetEntity().Layer()) & 1u) ||
            InTree(*collider, skipTree)) {
            continue;
        }
        best = cast.t;
        bestCollider = collider;
        bestNormal = cast.normal;
    }
    return true;
}

}  // namespace

namespace {

// What a query reports for the collider it met first; false when it met none.
bool FillHit(Collider* collider, const glm::vec3& point, const glm::vec3& normal, float distance,
             RaycastHit& hit) {
    // On a miss `hit` keeps whatever the caller had in it.
    if (!collider) {
        return false;
    }
    hit.collider = collider;
    hit.entity = &collider->GetEntity();
    Rigidbody* body = collider->AttachedRigidbody();
    hit.rigidbodyEntity = body ? &body->GetEntity() : nullptr;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return true;
}

}  // namespace

namespace {

// One ray's look at the objects it may meet, in any order: the nearest hit so far is kept.
class RayVisit {
public:
    RayVisit(const glm::vec3& origin, const glm::vec3& unit, float distance, uint32_t layerMask,
             const Entity* skipTree)
        : _origin(origin),
          _unit(unit),
          _from(ToBt(origin)),
          _to(ToBt(origin + unit * distance)),
          _distance(distance),
          _layerMask(layerMask),
          _skipTree(skipTree),
          best(distance) {}

    void operator()(btCollisionObject* object) {
        const int flags = object->getUserIndex2();
        if ((flags & TRIGGER) ||
            (!(flags & BODY) && !((_layerMask >> object->getUserIndex()) & 1u))) {
            return;
        }
        if (IsSimple(*object->getCollisionShape())) {
            Collider* collider = ColliderOf(object, -1);
            ShapeCast::Hit cast;
            if (!(collider && InTree(*collider, _skipTree)) &&
                CastSimple(*object, _origin, _unit, best, 0.0f, 0.0f, cast) ==
                    ShapeCast::Result::Hit) {
                best = cast.t;
                bestCollider = collider;
                bestNormal = cast.normal;
            }
            return;
        }
        if ((flags & BODY) && CastBodyParts(*object, _origin, _unit, _layerMask, _skipTree, best,
                                            bestCollider, bestNormal)) {
            return;
        }
        if ((flags & BODY) && !MayHitBodyParts(*object, _origin, _unit, best)) {
            return;
        }
        RayCallback callback(_from, _to, _layerMask, _skipTree);
        callback.m_closestHitFraction = best / _distance;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), _from),
                                        btTransform(btQuaternion::getIdentity(), _to), object,
                                        object->getCollisionShape(), object->getWorldTransform(),
                                        callback);
        if (callback.hitCollider && callback.m_closestHitFraction * _distance < best) {
            best = callback.m_closestHitFraction * _distance;
            bestCollider = callback.hitCollider;
            bestNormal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
        }
    }

    // How far along the ray the nearest hit so far is (the ray's length before any).
    float Best() const { return best; }
    bool Fill(RaycastHit& hit) const {
        return FillHit(bestCollider, _origin + _unit * best, bestNormal, best, hit);
    }
    const btVector3& From() const { return _from; }
    const btVector3& To() const { return _to; }

private:
    glm::vec3 _origin;
    glm::vec3 _unit;
    btVector3 _from;
    btVector3 _to;
    float _distance;
    uint32_t _layerMask;
    const Entity* _skipTree;
    float best;
    Collider* bestCollider = nullptr;
    glm::vec3 bestNormal{0.0f};
};

// A ray aimed at the fan's point may pass it by this much and still be answered from the fan.
constexpr float FAN_OVERSHOOT = 1.0f;
// Nearer the point than this along the ground, a ray has no bearing to speak of.
constexpr float FAN_LEAST_REACH = 0.05f;
// Bearings are widened by this much (radians) against rounding.
constexpr float FAN_WIDEN = 1e-3f;

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, const Entity* skipTree) const {
    const Profile::Scope profile(Profile::Part::Queries);
    const float length = glm::length(direction);
    if (!(length > 1e-9f) || !(maxDistance > 0.0f)) {
        return false;
    }
    const glm::vec3 unit = direction / length;
    RayVisit visit(origin, unit, std::min(maxDistance, MAX_RAY_DISTANCE), layerMask, skipTree);
    BroadphaseWalk(visit.From(), visit.To(), std::ref(visit), [&] {
        return visit.Best();
    }).Run(_bt->broadphase);
    return visit.Fill(hit);
}

int PhysicsWorld::Bullet::Fan::BearingOf(float radians) {
    const float turn = radians / (2.0f * glm::pi<float>());
    const int bearing = int(std::floor((turn - std::floor(turn)) * float(BEARINGS)));
    return std::clamp(bearing, 0, BEARINGS - 1);
}

void PhysicsWorld::Bullet::Fan::Make(const btCollisionObjectArray& objects, const glm::vec3& at,
                                     uint64_t version) {
    point = at;
    changes = version;
    made = true;
    for (std::vector<Entry>& entries : bearings) {
        entries.clear();
    }
    // Put in order once, farthest first, then filed in that order: each bearing's list comes
    // out in order without a sort of its own.
    ordered.clear();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (!proxy) {
            continue;
        }
        const glm::vec2 low(proxy->m_aabbMin.x(), proxy->m_aabbMin.z());
        const glm::vec2 high(proxy->m_aabbMax.x(), proxy->m_aabbMax.z());
        Placed placed;
        placed.centre = 0.5f * (low + high) - glm::vec2(at.x, at.z);
        placed.radius = 0.5f * glm::length(high - low);
        placed.distance = glm::length(placed.centre);
        placed.entry = {object, std::max(0.0f, placed.distance - placed.radius),
                        placed.distance + placed.radius};
        ordered.push_back(placed);
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const Placed& a, const Placed& b) { return a.entry.farthest > b.entry.farthest; });
    for (const Placed& placed : ordered) {
        if (placed.distance <= placed.radius + FAN_OVERSHOOT) {
            // About the point itself (the ground it stands on, what touches it): every bearing,
            // and the stretch a ray runs past the point.
            for (std::vector<Entry>& entries : bearings) {
                entries.push_back(placed.entry);
            }
            continue;
        }
        const float middle = std::atan2(placed.centre.y, placed.centre.x);
        const float half = std::asin(placed.radius / placed.distance) + FAN_WIDEN;
        const int first = BearingOf(middle - half);
        const int last = BearingOf(middle + half);
        for (int b = first;; b = (b + 1) % BEARINGS) {
            bearings[size_t(b)].push_back(placed.entry);
            if (b == last) {
                break;
            }
        }
    }
}

bool PhysicsWorld::RaycastToward(const glm::vec3& origin, const glm::vec3& target, RaycastHit& hit,
                                 float reach, uint32_t layerMask, const Entity* skipTree) const {
    const glm::vec3 toTarget = target - origin;
    const float length = glm::length(toTarget);
    const glm::vec2 fromTarget(origin.x - target.x, origin.z - target.z);
    const float flat = glm::length(fromTarget);
    if (!(flat >= FAN_LEAST_REACH) || !(reach <= length + FAN_OVERSHOOT) || !(reach > 0.0f)) {
        return Raycast(origin, toTarget, hit, reach, layerMask, skipTree);
    }
    const Profile::Scope profile(Profile::Part::Queries);
    Bullet::Fan& fan = _bt->fan;
    if (!fan.made || fan.changes != _bt->changes || fan.point != target) {
        fan.Make(_bt->world.getCollisionObjectArray(), target, _bt->changes);
    }
    RayVisit visit(origin, toTarget / length, std::min(reach, MAX_RAY_DISTANCE), layerMask,
                   skipTree);
    btVector3 inverse;
    unsigned int signs[3];
    const btVector3 unit = ToBt(toTarget / length);
    for (int i = 0; i < 3; ++i) {
        inverse[i] = unit[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / unit[i];
        signs[i] = inverse[i] < 0.0f;
    }
    // Along the ground every point of the ray lies on the line from the origin to the target,
    // so an object whose bounds stay further than `farthest` from the target is met no sooner
    // than `flat - farthest` along the ray: once that is past the nearest hit, no later object
    // (all of them nearer the target still) can be met before it.
    for (const Bullet::Fan::Entry& entry :
         fan.bearings[size_t(Bullet::Fan::BearingOf(std::atan2(fromTarget.y, fromTarget.x)))]) {
        if (flat - entry.farthest >= visit.Best()) {
            break;
        }
        if (entry.nearest > flat) {
            continue;  // wholly behind the origin
        }
        const btBroadphaseProxy* proxy = entry.object->getBroadphaseHandle();
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar enter = 0.0f;
        if (btRayAabb2(visit.From(), inverse, signs, bounds, enter, 0.0f, visit.Best())) {
            visit(entry.object);
        }
    }
    return visit.Fill(hit);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, const glm::vec3& direction, float radius,
                              RaycastHit& hit, float maxDistance, uint32_t layerMask) const {
    const float length = glm::length(direction);
    // The radius must be positive as well; NaN fails these tests like zero does.
    if (!(length > 1e-9f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) {
        return false;
    }
    const glm::vec3 unit = direction / length;
    const float distance = std::min(maxDistance, MAX_RAY_DISTANCE);
    const glm::vec3 end = origin + unit * distance;
    const btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform stop(btQuaternion::getIdentity(), ToBt(end));

    float best = distance;
    Collider* bestCollider = nullptr;
    glm::vec3 bestNormal(0.0f);
    auto visit = [&](btCollisionObject* object) {
        const int flags = object->getUserIndex2();
        // Kinematic bodies carry none of these flags and so still block, as do static colliders.
        if ((flags & (TRIGGER | DYNAMIC | MOVER)) ||
            !((layerMask >> object->getUserIndex()) & 1u)) {
            return;
        }
        ShapeCast::Hit cast;
        const ShapeCast::Result result =
            CastSimple(*object, origin, unit, best, radius, 0.0f, cast);
        if (result == ShapeCast::Result::Hit) {
            if (cast.t < best) {
                best = cast.t;
                bestCollider = ColliderOf(object, -1);
                bestNormal = cast.normal;
            }
            return;
        }
        // Starting inside lets the object through. A miss is final for a simple, upright object;
        // for others it may just mean that the exact cast does not cover the case, so Bullet's
        // sweep decides.
        if (result == ShapeCast::Result::Inside ||
            (IsSimple(*object->getCollisionShape()) && IsUpright(*object))) {
            return;
        }
        // The layer was checked above, so the callback takes all of them, and there is no object
        // of the sphere's own to leave out.
        SweepCallback callback(nullptr, ALL_LAYERS, ToBt(unit));
        callback.m_closestHitFraction = best / distance;
        btCollisionWorld::objectQuerySingle(&sphere, start, stop, object,
                                            object->getCollisionShape(),
                                            object->getWorldTransform(), callback, 0.0f);
        if (callback.hasHit() && callback.m_closestHitFraction * distance < best) {
            best = callback.m_closestHitFraction * distance;
            bestCollider = ColliderOf(object, -1);
            bestNormal = glm::normalize(ToGlm(callback.hitNormal));
        }
    };
    btVector3 aabbMin;
    btVector3 aabbMax;
    // The box around a sphere at the origin, from -radius to +radius on each axis. The walk needs
    // it to find objects that the centre line misses but the sphere touches.
    sphere.getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    BroadphaseWalk(
        ToBt(origin), ToBt(end), visit, [&] { return best; }, aabbMin, aabbMax)
        .Run(_bt->broadphase);
    return FillHit(bestCollider, origin + unit * best, bestNormal, best, hit);
}

// Needs a mover that is in the world, with a capsule as its shape. The capsule is swept unrotated.
bool PhysicsWorld::SweepMover(const CharacterMover& mover, const glm::vec3& from,
                              const glm::vec3& to, SweepHit& hit) const {
    const Profile::Scope profile(Profile::Part::Queries);
    const glm::vec3 motion = to - from;
    // Compares squares: a motion shorter than a millionth of a unit has no usable direction and
    // meets nothing.
    if (glm::dot(motion, motion) < 1e-12f) {
        return false;
    }
    const auto& capsule = static_cast<const btCapsuleShape&>(*mover._shape);
    const float radius = capsule.getRadius();
    const float halfSegment = capsule.getHalfHeight();
    const btCollisionObject* self = mover._object.get();
    // The mover's row of the layer matrix, with one bit for each layer it collides with.
    const uint32_t layers = _layerMasks[mover._layer];
    const btTransform start(btQuaternion::getIdentity(), ToBt(from));
    const btTransform end(btQuaternion::getIdentity(), ToBt(to));
    const float motionLength = glm::length(motion);

    bool found = false;
    auto visit = [&](btCollisionObject* object) {
        // Other movers are not filtered out and do block, unlike in SphereCast.
        if (object == self || (object->getUserIndex2() & (TRIGGER | DYNAMIC)) ||
            !((layers >> object->getUserIndex()) & 1u)) {
            return;
        }
        // `hit.fraction` is read just after this sweep has written it, so the value the caller
        // passed in plays no part.
        const float limit = found ? hit.fraction : 1.0f;
        ShapeCast::Hit cast;
        // The motion is passed unnormalized, so `cast.t` is a fraction of it: moving 2 units and
        // stopping after 0.5 gives 0.25.
        const ShapeCast::Result result =
            CastSimple(*object, from, motion, limit, radius, halfSegment, cast);
        // Takes in a capsule that already overlaps the object. The test on the normal carries a
        // small tolerance: walking along a floor, motion (1, 0, 0) against normal (0, 1, 0) gives
        // 0 and is not stopped, while a wall with normal (-1, 0, 0) gives -1 and is.
        if (result != ShapeCast::Result::Miss) {
            // Only what the capsule moves into stops it; it may always move out.
            if (glm::dot(cast.normal, motion) < -1e-4f * motionLength && cast.t < limit) {
                hit.fraction = cast.t;
                hit.normal = cast.normal;
                hit.point =
                    ContactPoint(*object, from + motion * cast.t, cast.normal, radius, halfSegment);
                found = true;
            }
            return;
        }
        // As in SphereCast, a miss is final for simple, upright objects, and the rest go to
        // Bullet's sweep.
        if (IsSimple(*object->getCollisionShape()) && IsUpright(*object)) {
            return;
        }
        SweepCallback callback(self, layers, ToBt(motion));
        callback.m_closestHitFraction = limit;
        btCollisionWorld::objectQuerySingle(&capsule, start, end, object,
                                            object->getCollisionShape(),
                                            object->getWorldTransform(), callback, 0.0f);
        if (callback.hasHit() && callback.m_closestHitFraction < limit) {
            hit.fraction = callback.m_closestHitFraction;
            hit.normal = glm::normalize(ToGlm(callback.hitNormal));
            hit.point = ToGlm(callback.hitPoint);
            found = true;
        }
    };
    btVector3 aabbMin;
    btVector3 aabbMax;
    capsule.getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    // The walk is given a length in world units, so the fraction is scaled back by the length of
    // the motion.
    const auto reach = [&] { return (found ? hit.fraction : 1.0f) * motionLength; };
    BroadphaseWalk(ToBt(from), ToBt(to), visit, reach, aabbMin, aabbMax).Run(_bt->broadphase);
    // When nothing was found `hit` has not been written, so callers have to look at the result
    // first.
    return found;
}

}  // namespace ink
