#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCast.h"

namespace ink {
namespace {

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
constexpr float SYNC_EPSILON = 1e-6f;

// Turns drag per second into Bullet's damping, which scales velocity by (1 - d)^dt.
float DampingFor(float drag) {
    const float dt = World::FIXED_STEP;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + dt * std::max(drag, 0.0f)), 1.0f / dt), 0.0f,
                      1.0f);
}

bool Moved(const glm::vec3& p, const glm::quat& q, const glm::vec3& p0, const glm::quat& q0) {
    const glm::vec3 dp = glm::abs(p - p0);
    const glm::vec4 dq = glm::abs(glm::vec4(q.x - q0.x, q.y - q0.y, q.z - q0.z, q.w - q0.w));
    return glm::any(glm::greaterThan(dp, glm::vec3(SYNC_EPSILON))) ||
           glm::any(glm::greaterThan(dq, glm::vec4(SYNC_EPSILON)));
}

bool ScaleChanged(const Collider& c, const glm::vec3& shapeScale) {
    return glm::any(
        glm::greaterThan(glm::abs(c.WorldScale() - shapeScale), glm::vec3(SYNC_EPSILON)));
}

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
        if (compound->getNumChildShapes() == 0) {
            return nullptr;
        }
        return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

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

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask)
        : ClosestRayResultCallback(from, to), _layerMask(layerMask), _origin(ToGlm(from)) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int flags = object->getUserIndex2();
        if (flags & TRIGGER) {
            return false;
        }
        // A body's parts are checked one by one in addSingleResult.
        return (flags & BODY) || ((_layerMask >> object->getUserIndex()) & 1u);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        Collider* collider = ColliderOf(result.m_collisionObject, child);
        if (!collider || collider->ContainsPoint(_origin)) {
            return m_closestHitFraction;
        }
        if ((result.m_collisionObject->getUserIndex2() & BODY) &&
            !((_layerMask >> collider->GetEntity().Layer()) & 1u)) {
            return m_closestHitFraction;
        }
        hitCollider = collider;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    Collider* hitCollider = nullptr;

private:
    uint32_t _layerMask;
    glm::vec3 _origin;
};

// The closest hit a mover's capsule would run into: static and kinematic solids and other
// movers on layers that collide with the mover's, never surfaces it is moving away from.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const btCollisionObject* self, uint32_t layers, const btVector3& direction)
        : _self(self), _layers(layers), _direction(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == _self) {
            return false;
        }
        if (object->getUserIndex2() & (TRIGGER | DYNAMIC)) {
            return false;
        }
        return (_layers >> object->getUserIndex()) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
        if (normal.dot(_direction) > -1e-4f) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        hitNormal = normal;
        hitPoint = result.m_hitPointLocal;
        return result.m_hitFraction;
    }

    btVector3 hitNormal{0, 0, 0};
    btVector3 hitPoint{0, 0, 0};  // world space, whatever Bullet's name says

private:
    const btCollisionObject* _self;
    uint32_t _layers;
    btVector3 _direction;
};

// Visits every object whose bounds a ray (or a box swept along it) passes.
template <class Visit>
class BroadphaseWalk : public btBroadphaseRayCallback {
public:
    BroadphaseWalk(const btVector3& from, const btVector3& to, Visit visit)
        : _visit(std::move(visit)) {
        btVector3 direction = to - from;
        m_lambda_max = direction.length();
        direction = m_lambda_max > 0.0f ? direction / m_lambda_max : btVector3(1, 0, 0);
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
    }

    bool process(const btBroadphaseProxy* proxy) override {
        _visit(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    Visit _visit;
};

// Shapes the exact casts handle; bodies (compounds), meshes and empty shapes go to Bullet.
bool IsSimple(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
           (type == CAPSULE_SHAPE_PROXYTYPE &&
            static_cast<const btCapsuleShape&>(shape).getUpAxis() == 1);
}

bool IsUpright(const btCollisionObject& object) {
    return object.getWorldTransform().getBasis().getColumn(1).y() > 1.0f - 1e-5f;
}

// A ray (radius 0) or an upright capsule of `radius` round a vertical segment of half length
// `halfSegment`, from `origin` along `direction` for t in [0, maxT], against a simple shape.
// The capsule case needs the target upright too (except spheres); Miss otherwise.
ShapeCast::Result CastSimple(const btCollisionObject& object, const glm::vec3& origin,
                             const glm::vec3& direction, float maxT, float radius,
                             float halfSegment, ShapeCast::Hit& hit) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (!IsSimple(shape)) {
        return ShapeCast::Result::Miss;
    }
    const bool swept = radius > 0.0f || halfSegment > 0.0f;
    const btTransform& t = object.getWorldTransform();
    const glm::vec3 centre = ToGlm(t.getOrigin());
    const glm::vec3 up(0.0f, halfSegment, 0.0f);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            if (swept && !IsUpright(object)) {
                return ShapeCast::Result::Miss;
            }
            const glm::vec3 half =
                ToGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            return ShapeCast::Box(origin, direction, maxT, centre, ToGlm(t.getRotation()),
                                  half + up, radius, hit);
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            return swept ? ShapeCast::Capsule(origin, direction, maxT, centre - up, centre + up,
                                              r + radius, hit)
                         : ShapeCast::Sphere(origin, direction, maxT, centre, r, hit);
        }
        default: {
            if (swept && !IsUpright(object)) {
                return ShapeCast::Result::Miss;
            }
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const glm::vec3 axis = ToGlm(t.getBasis().getColumn(1));
            const glm::vec3 reach = axis * capsule.getHalfHeight() + up;
            return ShapeCast::Capsule(origin, direction, maxT, centre - reach, centre + reach,
                                      capsule.getRadius() + radius, hit);
        }
    }
}

// Where a swept capsule centred at `centre` touches the simple shape it met with `normal`.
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
            glm::vec3 local = glm::conjugate(rotation) * (centre - normal * radius - origin);
            local.y = glm::clamp(local.y, -halfHeight, halfHeight);
            return origin + rotation * local;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return origin + normal * static_cast<const btSphereShape&>(shape).getRadius();
        default: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const float r = capsule.getRadius();
            glm::vec3 onAxis = centre - normal * (radius + r);
            onAxis.y = glm::clamp(onAxis.y, origin.y - capsule.getHalfHeight(),
                                  origin.y + capsule.getHalfHeight());
            return onAxis + normal * r;
        }
    }
}
}  // namespace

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

PhysicsWorld::PhysicsWorld() {
    _layerMasks.fill(ALL_LAYERS);
    _bt = std::make_unique<Bullet>(_layerMasks);
    _bt->world.setGravity(btVector3(0, -9.81f, 0));
    if (Resources::Exists(SETTINGS_FILE)) {
        if (std::optional<nlohmann::json> settings = Resources::ReadJson(SETTINGS_FILE)) {
            std::string error;
            if (!LoadSettings(*settings, error)) {
                Log::Error(Resources::Path(SETTINGS_FILE).string(), ": ", error);
            }
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Components go before systems, so everything should be gone; whatever is left must not
    // point into a freed world.
    for (Joint* j : std::vector<Joint*>(_joints)) {
        RemoveJoint(*j);
    }
    for (Rigidbody* b : std::vector<Rigidbody*>(_bodies)) {
        RemoveBody(*b, false);
    }
    for (Collider* c : std::vector<Collider*>(_standalone)) {
        RemoveCollider(*c);
    }
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(_bt->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _bt->world.setGravity(ToBt(gravity));
    for (Rigidbody* b : _bodies) {
        ApplyBodySettings(*b);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    assert(layerA >= 0 && layerA < LAYER_COUNT && layerB >= 0 && layerB < LAYER_COUNT);
    if (ignore) {
        _layerMasks[layerA] &= ~(1u << layerB);
        _layerMasks[layerB] &= ~(1u << layerA);
    } else {
        _layerMasks[layerA] |= 1u << layerB;
        _layerMasks[layerB] |= 1u << layerA;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    assert(layerA >= 0 && layerA < LAYER_COUNT && layerB >= 0 && layerB < LAYER_COUNT);
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld::LoadSettings(const nlohmann::json& settings, std::string& error) {
    if (!settings.is_object()) {
        error = "expected an object, found " + std::string(settings.type_name());
        return false;
    }
    Layers::Table names;
    if (!Layers::Parse(settings, names, error)) {
        return false;
    }
    std::array<uint32_t, LAYER_COUNT> masks;
    masks.fill(ALL_LAYERS);
    if (settings.contains("ignoreLayerCollisions")) {
        const nlohmann::json& pairs = settings["ignoreLayerCollisions"];
        if (!pairs.is_array()) {
            error = "/ignoreLayerCollisions: expected an array of layer pairs";
            return false;
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            const nlohmann::json& pair = pairs[i];
            const std::string at = "/ignoreLayerCollisions/" + std::to_string(i);
            if (!pair.is_array() || pair.size() != 2) {
                error = at + ": expected a pair of layers, found " + pair.dump();
                return false;
            }
            int a = 0;
            int b = 0;
            std::string why;
            if (!Layers::Read(pair[0], names, a, why) || !Layers::Read(pair[1], names, b, why)) {
                error = at + ": " + why;
                return false;
            }
            masks[a] &= ~(1u << b);
            masks[b] &= ~(1u << a);
        }
    }
    _layerMasks = masks;
    return true;
}

int PhysicsWorld::ObjectCount() const {
    return _bt->world.getNumCollisionObjects();
}

int PhysicsWorld::ConstraintCount() const {
    return _bt->world.getNumConstraints();
}

// ---- queries ------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask) const {
    const float length = glm::length(direction);
    if (!(length > 1e-9f) || !(maxDistance > 0.0f)) {
        return false;
    }
    const float distance = std::min(maxDistance, MAX_RAY_DISTANCE);
    const glm::vec3 unit = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * distance);
    const btTransform fromTransform(btQuaternion::getIdentity(), from);
    const btTransform toTransform(btQuaternion::getIdentity(), to);

    float best = distance;
    Collider* bestCollider = nullptr;
    glm::vec3 bestNormal(0.0f);
    BroadphaseWalk walk(from, to, [&](btCollisionObject* object) {
        const int flags = object->getUserIndex2();
        if ((flags & TRIGGER) ||
            (!(flags & BODY) && !((layerMask >> object->getUserIndex()) & 1u))) {
            return;
        }
        ShapeCast::Hit cast;
        if (CastSimple(*object, origin, unit, best, 0.0f, 0.0f, cast) == ShapeCast::Result::Hit) {
            best = cast.t;
            bestCollider = ColliderOf(object, -1);
            bestNormal = cast.normal;
            return;
        }
        if (IsSimple(*object->getCollisionShape())) {
            return;
        }
        RayCallback callback(from, to, layerMask);
        callback.m_closestHitFraction = best / distance;
        btCollisionWorld::rayTestSingle(fromTransform, toTransform, object,
                                        object->getCollisionShape(), object->getWorldTransform(),
                                        callback);
        if (callback.hitCollider && callback.m_closestHitFraction * distance < best) {
            best = callback.m_closestHitFraction * distance;
            bestCollider = callback.hitCollider;
            bestNormal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
        }
    });
    _bt->broadphase.rayTest(from, to, walk);
    if (!bestCollider) {
        return false;
    }
    hit.collider = bestCollider;
    hit.entity = &bestCollider->GetEntity();
    Rigidbody* body = bestCollider->AttachedRigidbody();
    hit.rigidbodyEntity = body ? &body->GetEntity() : nullptr;
    hit.point = origin + unit * best;
    hit.normal = bestNormal;
    hit.distance = best;
    return true;
}

bool PhysicsWorld::SweepMover(const CharacterMover& mover, const glm::vec3& from,
                              const glm::vec3& to, SweepHit& hit) const {
    const glm::vec3 motion = to - from;
    if (glm::dot(motion, motion) < 1e-12f) {
        return false;
    }
    const auto& capsule = static_cast<const btCapsuleShape&>(*mover._shape);
    const float radius = capsule.getRadius();
    const float halfSegment = capsule.getHalfHeight();
    const btCollisionObject* self = mover._object.get();
    const uint32_t layers = _layerMasks[mover._layer];
    const btTransform start(btQuaternion::getIdentity(), ToBt(from));
    const btTransform end(btQuaternion::getIdentity(), ToBt(to));
    const float motionLength = glm::length(motion);

    bool found = false;
    BroadphaseWalk walk(ToBt(from), ToBt(to), [&](btCollisionObject* object) {
        if (object == self || (object->getUserIndex2() & (TRIGGER | DYNAMIC)) ||
            !((layers >> object->getUserIndex()) & 1u)) {
            return;
        }
        const float limit = found ? hit.fraction : 1.0f;
        ShapeCast::Hit cast;
        const ShapeCast::Result result =
            CastSimple(*object, from, motion, limit, radius, halfSegment, cast);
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
    });
    btVector3 aabbMin;
    btVector3 aabbMax;
    capsule.getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
    _bt->broadphase.rayTest(ToBt(from), ToBt(to), walk, aabbMin, aabbMax);
    return found;
}

// ---- colliders ----------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const {
    if (collider._ownObject) {
        return nullptr;
    }
    for (const Entity* e = &collider.GetEntity(); e; e = e->Parent()) {
        for (const auto& component : e->Components()) {
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->_inWorld) {
                return body;
            }
        }
    }
    return nullptr;
}

uint32_t PhysicsWorld::FlagsFor(const Collider& collider) const {
    uint32_t flags = 0;
    if (collider._isTrigger) {
        flags |= TRIGGER;
    }
    if (dynamic_cast<const CharacterMover*>(&collider)) {
        flags |= MOVER;
    }
    if (collider._body) {
        flags |= collider._body->_isKinematic ? KINEMATIC : DYNAMIC;
    }
    return flags;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    assert(!collider._inWorld);
    collider._physics = this;
    collider._inWorld = true;
    collider._layer = collider.GetEntity().Layer();
    collider._shapeScale = collider.WorldScale();
    collider._shape = collider.CreateShape(collider._shapeScale);
    collider._shape->setUserPointer(&collider);
    Rigidbody* body = FindBody(collider);
    if (body && !collider._isTrigger) {
        collider._body = body;
        body->_colliders.push_back(&collider);
        RebuildBody(*body);
        return;
    }
    // A trigger on a body rides along with it as an object of its own.
    collider._body = body;
    AddStandalone(collider);
}

void PhysicsWorld::AddStandalone(Collider& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider._shape.get());
    object->setUserPointer(&collider);
    collider._flags = FlagsFor(collider);
    object->setUserIndex(collider._layer);
    object->setUserIndex2(int(collider._flags));
    object->setUserIndex3(collider._body ? int(collider._body->Id().index) : -1);
    int collisionFlags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider._flags & MOVING) {
        collisionFlags = btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
    }
    if (collider._isTrigger) {
        collisionFlags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(collisionFlags);
    collider._syncedPosition = collider.WorldCenter();
    collider._syncedRotation = collider.WorldRotation();
    object->setWorldTransform(ToBt(collider._syncedPosition, collider._syncedRotation));
    _bt->world.addCollisionObject(object.get());
    collider._object = std::move(object);
    _standalone.push_back(&collider);
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
    _bt->world.removeCollisionObject(collider._object.get());
    collider._object.reset();
    std::erase(_standalone, &collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    assert(collider._inWorld);
    std::erase_if(_overlaps,
                  [&](const Overlap& o) { return o.a == &collider || o.b == &collider; });
    if (collider._object) {
        RemoveStandalone(collider);
    } else if (Rigidbody* body = collider._body) {
        std::erase(body->_colliders, &collider);
        RebuildBody(*body);
    }
    collider._shape.reset();
    collider._body = nullptr;
    collider._inWorld = false;
}

void PhysicsWorld::RebuildShape(Collider& collider) {
    collider._shapeScale = collider.WorldScale();
    std::unique_ptr<btCollisionShape> shape = collider.CreateShape(collider._shapeScale);
    shape->setUserPointer(&collider);
    if (collider._object) {
        // Pairs cache the old shape's collision algorithms; leave and re-enter the world.
        _bt->world.removeCollisionObject(collider._object.get());
        collider._object->setCollisionShape(shape.get());
        collider._shape = std::move(shape);
        PlaceStandalone(collider);
        _bt->world.addCollisionObject(collider._object.get());
    } else {
        // The body's compound points at the old shape until it is rebuilt.
        std::unique_ptr<btCollisionShape> old = std::move(collider._shape);
        collider._shape = std::move(shape);
        RebuildBody(*collider._body);
    }
}

void PhysicsWorld::PlaceStandalone(Collider& collider) {
    collider._syncedPosition = collider.WorldCenter();
    collider._syncedRotation = collider.WorldRotation();
    collider._object->setWorldTransform(ToBt(collider._syncedPosition, collider._syncedRotation));
    if (collider._object->getBroadphaseHandle()) {
        _bt->world.updateSingleAabb(collider._object.get());
    }
}

// ---- bodies -------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& body) {
    assert(!body._inWorld);
    body._physics = this;
    body._inWorld = true;
    body._layer = body.GetEntity().Layer();
    body._depth = 0;
    for (const Entity* e = body.GetEntity().Parent(); e; e = e->Parent()) {
        ++body._depth;
    }
    const Transform& t = body.GetTransform();
    body._syncedPosition = t.Position();
    body._syncedRotation = t.Rotation();
    btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, &_bt->emptyShape);
    info.m_startWorldTransform = ToBt(body._syncedPosition, body._syncedRotation);
    body._rigidBody = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body._rigidBody;
    rb.setUserPointer(&body);
    rb.setUserIndex3(int(body.Id().index));
    rb.setLinearVelocity(ToBt(body._velocity));
    rb.setAngularVelocity(ToBt(body._angularVelocity));
    _bodies.push_back(&body);
    _bodiesSorted = false;

    // Take over the colliders below it that now belong to it, and the triggers that ride on it.
    for (Collider* c : body.GetEntity().GetComponentsInChildren<Collider>()) {
        if (c->_inWorld && FindBody(*c) == &body) {
            RemoveCollider(*c);
            AddCollider(*c);
        }
    }
    if (!rb.isInWorld()) {
        RebuildBody(body);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body, bool rehome) {
    assert(body._inWorld);
    DropConstraints(body);
    _bt->world.removeRigidBody(body._rigidBody.get());
    body._velocity = ToGlm(body._rigidBody->getLinearVelocity());
    body._angularVelocity = ToGlm(body._rigidBody->getAngularVelocity());
    body._rigidBody.reset();
    body._shape.reset();
    body._inWorld = false;
    std::erase(_bodies, &body);

    std::vector<Collider*> orphans;
    orphans.swap(body._colliders);
    for (Collider* c : _standalone) {
        if (c->_body == &body) {
            orphans.push_back(c);
        }
    }
    for (Collider* c : orphans) {
        std::erase_if(_overlaps, [&](const Overlap& o) { return o.a == c || o.b == c; });
        if (c->_object) {
            RemoveStandalone(*c);
        }
        c->_shape.reset();
        c->_body = nullptr;
        c->_inWorld = false;
    }
    // Whatever is still enabled lives on as static colliders, or joins a body further up.
    for (Collider* c : orphans) {
        if (rehome && c->IsActiveAndEnabled()) {
            AddCollider(*c);
        }
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    btRigidBody& rb = *body._rigidBody;
    if (rb.isInWorld()) {
        _bt->world.removeRigidBody(&rb);
    }
    std::unique_ptr<btCollisionShape> old = std::move(body._shape);
    if (body._colliders.empty()) {
        rb.setCollisionShape(&_bt->emptyShape);
    } else {
        auto compound = std::make_unique<btCompoundShape>(body._colliders.size() > 4);
        // Offsets come from the entity's pose, not the body's: when the entity was moved in
        // the same frame as a collider changed, the body is only placed there afterwards.
        const Transform& t = body.GetTransform();
        const btTransform toLocal = ToBt(t.Position(), t.Rotation()).inverse();
        for (Collider* c : body._colliders) {
            compound->addChildShape(toLocal * ToBt(c->WorldCenter(), c->WorldRotation()),
                                    c->_shape.get());
        }
        body._shape = std::move(compound);
        rb.setCollisionShape(body._shape.get());
    }
    ApplyBodySettings(body);
    _bt->world.addRigidBody(&rb);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& body) {
    btRigidBody& rb = *body._rigidBody;
    int flags = BODY;
    if (body._isKinematic) {
        flags |= KINEMATIC;
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                             ~btCollisionObject::CF_STATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= DYNAMIC;
        const float mass = std::max(body._mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (body._colliders.empty()) {
            inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        } else {
            rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                        btCollisionObject::CF_STATIC_OBJECT));
        rb.setMassProps(mass, inertia);
        rb.updateInertiaTensor();
        if (rb.getActivationState() == DISABLE_DEACTIVATION) {
            rb.forceActivationState(ACTIVE_TAG);
        }
        rb.activate(true);
    }
    if (body._useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(_bt->world.getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(DampingFor(body._drag), DampingFor(body._angularDrag));
    rb.setUserIndex(body._layer);
    rb.setUserIndex2(flags);
    // Triggers riding on the body move with it.
    for (Collider* c : _standalone) {
        if (c->_body == &body) {
            c->_flags = FlagsFor(*c);
            c->_object->setUserIndex2(int(c->_flags));
        }
    }
}

// ---- joints -------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& joint) {
    joint._physics = this;
    _joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    if (joint._constraint) {
        _bt->world.removeConstraint(joint._constraint.get());
        joint._constraint.reset();
    }
    joint._own = nullptr;
    joint._other = nullptr;
    joint._physics = nullptr;
    std::erase(_joints, &joint);
}

void PhysicsWorld::CreateConstraint(Joint& joint) {
    Rigidbody* own = nullptr;
    for (Rigidbody* b : joint.GetEntity().GetComponents<Rigidbody>()) {
        if (b->_inWorld) {
            own = b;
            break;
        }
    }
    Rigidbody* other = joint._connectedBody.Get();
    if (!own || (joint._connectedBody.Id().serial != 0 && (!other || !other->_inWorld)) ||
        other == own) {
        return;
    }
    const Transform& t = joint.GetTransform();
    const glm::vec3 axis =
        glm::length(joint._axis) > 1e-6f ? glm::normalize(joint._axis) : glm::vec3(1, 0, 0);
    // A frame with X along the axis, in the entity's space, then in the world.
    const btVector3 x = ToBt(axis);
    btVector3 y;
    btVector3 z;
    btPlaneSpace1(x, y, z);
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    const btTransform local(basis, ToBt(joint._anchor * t.LossyScale()));
    const btTransform frameWorld = ToBt(t.Position(), t.Rotation()) * local;
    btRigidBody& ownBody = *own->_rigidBody;
    const btTransform frameInOwn = ownBody.getWorldTransform().inverse() * frameWorld;
    btRigidBody* otherBody = other ? other->_rigidBody.get() : nullptr;
    const btTransform frameInOther =
        otherBody ? otherBody->getWorldTransform().inverse() * frameWorld : frameWorld;
    joint._constraint = joint.Create(ownBody, otherBody, frameInOwn, frameInOther);
    joint._own = own;
    joint._other = other;
    _bt->world.addConstraint(joint._constraint.get(), true);
}

void PhysicsWorld::DropConstraints(const Rigidbody& body) {
    for (Joint* j : _joints) {
        if (j->_constraint && (j->_own == &body || j->_other == &body)) {
            _bt->world.removeConstraint(j->_constraint.get());
            j->_constraint.reset();
            j->_own = nullptr;
            j->_other = nullptr;
        }
    }
}

// ---- the step -----------------------------------------------------------------------------

namespace {

btVector3 ClampLength(const btVector3& v, float maxLength) {
    const btScalar length = v.length();
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

}  // namespace

void PhysicsWorld::SyncBeforeStep(float dt) {
    // Copy first: a changed layer or scale re-enters a collider, which reorders the list.
    const std::vector<Collider*> standalone = _standalone;
    for (Collider* c : standalone) {
        if (!c->_inWorld || !c->_object) {
            continue;
        }
        const int layer = c->GetEntity().Layer();
        if (layer != c->_layer) {
            c->_layer = layer;
            c->_object->setUserIndex(layer);
            _bt->world.removeCollisionObject(c->_object.get());
            _bt->world.addCollisionObject(c->_object.get());
        }
        if (ScaleChanged(*c, c->_shapeScale)) {
            RebuildShape(*c);
            continue;
        }
        const glm::vec3 p = c->WorldCenter();
        const glm::quat q = c->WorldRotation();
        if (Moved(p, q, c->_syncedPosition, c->_syncedRotation)) {
            PlaceStandalone(*c);
        }
    }

    const std::vector<Rigidbody*> bodies = _bodies;
    for (Rigidbody* b : bodies) {
        if (!b->_inWorld) {
            continue;
        }
        btRigidBody& rb = *b->_rigidBody;
        const int layer = b->GetEntity().Layer();
        bool rebuild = layer != b->_layer;
        b->_layer = layer;
        // Old shapes must outlive the compound that still points at them.
        std::vector<std::unique_ptr<btCollisionShape>> retired;
        for (Collider* c : b->_colliders) {
            if (ScaleChanged(*c, c->_shapeScale)) {
                c->_shapeScale = c->WorldScale();
                std::unique_ptr<btCollisionShape> shape = c->CreateShape(c->_shapeScale);
                shape->setUserPointer(c);
                retired.push_back(std::move(c->_shape));
                c->_shape = std::move(shape);
                rebuild = true;
            }
        }
        if (rebuild) {
            RebuildBody(*b);
        }
        const Transform& t = b->GetTransform();
        const glm::vec3 p = t.Position();
        const glm::quat q = t.Rotation();
        if (b->_isKinematic) {
            rb.setWorldTransform(ToBt(p, q));
            _bt->world.updateSingleAabb(&rb);
        } else if (Moved(p, q, b->_syncedPosition, b->_syncedRotation)) {
            // Game code placed the body: it continues from there.
            rb.setWorldTransform(ToBt(p, q));
            rb.setInterpolationWorldTransform(rb.getWorldTransform());
            rb.activate(true);
            _bt->world.updateSingleAabb(&rb);
        }
        b->_syncedPosition = p;
        b->_syncedRotation = q;
        if (!b->_isKinematic) {
            if (b->_pendingForce != glm::vec3(0.0f) || b->_pendingTorque != glm::vec3(0.0f)) {
                rb.applyCentralForce(ToBt(b->_pendingForce));
                // The torque's spin is applied here rather than by Bullet so the cap holds
                // before contacts are solved: a small body spun past it would be flung off the
                // ground by friction within the step.
                const btVector3 spin = rb.getAngularVelocity() +
                                       rb.getInvInertiaTensorWorld() * ToBt(b->_pendingTorque) * dt;
                rb.setAngularVelocity(ClampLength(spin, b->_maxAngularVelocity));
                rb.activate(true);
            }
        }
        b->_pendingForce = glm::vec3(0.0f);
        b->_pendingTorque = glm::vec3(0.0f);
    }

    for (Joint* j : _joints) {
        if (!j->_constraint) {
            CreateConstraint(*j);
        }
    }
}

void PhysicsWorld::WriteBackAfterStep() {
    if (!_bodiesSorted) {
        std::stable_sort(
            _bodies.begin(), _bodies.end(),
            [](const Rigidbody* a, const Rigidbody* b) { return a->_depth < b->_depth; });
        _bodiesSorted = true;
    }
    for (Rigidbody* b : _bodies) {
        const btRigidBody& rb = *b->_rigidBody;
        if (b->_isKinematic || !rb.isActive()) {
            continue;
        }
        if (rb.getAngularVelocity().length() > b->_maxAngularVelocity) {
            b->_rigidBody->setAngularVelocity(
                ClampLength(rb.getAngularVelocity(), b->_maxAngularVelocity));
        }
        const btTransform& t = rb.getWorldTransform();
        Transform& transform = b->GetTransform();
        transform.SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        b->_syncedPosition = transform.Position();
        b->_syncedRotation = transform.Rotation();
    }
}

void PhysicsWorld::CollectOverlaps(std::vector<Overlap>& out) const {
    btCollisionDispatcher& dispatcher = _bt->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a->getUserIndex2() | b->getUserIndex2()) & TRIGGER)) {
            continue;
        }
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            if (point.getDistance() >= 0.0f) {
                continue;
            }
            Collider* ca = ColliderOf(a, point.m_index0);
            Collider* cb = ColliderOf(b, point.m_index1);
            if (!ca || !cb || ca == cb) {
                continue;
            }
            if (cb->Id().serial < ca->Id().serial) {
                std::swap(ca, cb);
            }
            out.push_back(Overlap{ca, cb});
        }
    }
    std::sort(out.begin(), out.end(), [](const Overlap& x, const Overlap& y) {
        return std::pair(x.a.Id().serial, x.b.Id().serial) <
               std::pair(y.a.Id().serial, y.b.Id().serial);
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PhysicsWorld::DeliverTriggers(const std::vector<Overlap>& now) {
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Overlap pair;
        Kind kind;
    };
    std::vector<Event> events;
    for (const Overlap& o : now) {
        const bool before = std::find(_overlaps.begin(), _overlaps.end(), o) != _overlaps.end();
        events.push_back({o, before ? Kind::Stay : Kind::Enter});
    }
    for (const Overlap& o : _overlaps) {
        if (std::find(now.begin(), now.end(), o) == now.end()) {
            events.push_back({o, Kind::Exit});
        }
    }
    _overlaps = now;

    const auto notify = [](Collider& self, Collider& other, Kind kind) {
        std::vector<Handle<Component>> components;
        for (const auto& c : self.GetEntity().Components()) {
            components.emplace_back(c.get());
        }
        for (const Handle<Component>& h : components) {
            Component* c = h.Get();
            // A callback before this one may have taken either collider out of the world.
            if (!c || !self.IsInWorld() || !other.IsInWorld()) {
                return;
            }
            switch (kind) {
                case Kind::Enter:
                    c->OnTriggerEnter(other);
                    break;
                case Kind::Stay:
                    c->OnTriggerStay(other);
                    break;
                case Kind::Exit:
                    c->OnTriggerExit(other);
                    break;
            }
        }
    };
    for (const Event& e : events) {
        Collider* a = e.pair.a.Get();
        Collider* b = e.pair.b.Get();
        if (!a || !b || !a->IsInWorld() || !b->IsInWorld()) {
            continue;
        }
        notify(*a, *b, e.kind);
        notify(*b, *a, e.kind);
    }
}

void PhysicsWorld::FixedStep(World& world, float dt) {
    SyncBeforeStep(dt);
    _bt->world.stepSimulation(dt, 0);
    WriteBackAfterStep();
    std::vector<Overlap> now;
    CollectOverlaps(now);
    DeliverTriggers(now);
}

}  // namespace ink
