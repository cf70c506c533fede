/*
 * Runs the fixed step and holds the layer matrix. Entity poses, layers, scales and pending forces
 * are pushed into Bullet, Bullet steps once, and the poses of active dynamic bodies are pulled
 * back before trigger overlaps are gathered and delivered. Both directions share the synced
 * position and rotation kept on each body and standalone collider: an entity pose that differs
 * from them means that the entity was moved since the last exchange. The order inside the step
 * matters, as joints are made from bodies already placed and triggers are delivered only when all
 * poses are final.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"

namespace ink {
namespace {

// One tolerance per component, shared by positions, quaternion components and scales; a difference
// of exactly this size still counts as no change.
constexpr float SYNC_EPSILON = 1e-6f;

// Compares component by component, not by distance or angle. The quaternions q and -q stand for
// the same rotation but compare as different here.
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

// Keeps the direction and shortens only what exceeds the cap: (6, 0, 8) has length 10, so a cap of
// 5 gives (3, 0, 4). The test against 0 keeps a zero vector out of the division even when the cap
// is negative.
btVector3 ClampLength(const btVector3& v, float maxLength) {
    const btScalar length = v.length();
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    // Filled before the settings are read, so a missing or malformed file leaves every pair of
    // layers colliding.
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
        // The loops walk copies because each Remove call erases from the member list. Joints go
        // first, since their constraints refer to the bodies.
        RemoveJoint(*j);
    }
    for (Rigidbody* b : std::vector<Rigidbody*>(_bodies)) {
        // This also lets go of the triggers riding on the body, so the loop below, which copies
        // the list afterwards, meets only colliders that belong to no body.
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
    // Each rigid body holds a gravity of its own, so the new value has to be handed to every one
    // of them; ApplyBodySettings gives zero to those that do not use gravity.
    for (Rigidbody* b : _bodies) {
        ApplyBodySettings(*b);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    assert(layerA >= 0 && layerA < LAYER_COUNT && layerB >= 0 && layerB < LAYER_COUNT);
    if (ignore) {
        // Both rows are written, which keeps the matrix symmetric, so one lookup answers for
        // either order. For layers 8 and 9 that is bit 9 of mask 8 and bit 8 of mask 9.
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
    // The names are parsed before the pairs because Layers::Read looks the pairs up in this table.
    Layers::Table names;
    if (!Layers::Parse(settings, names, error)) {
        return false;
    }
    // Pairs are gathered in a local matrix that is copied over only at the end, so no early return
    // leaves a half-applied one. On success the whole matrix is replaced: a pair ignored earlier
    // through IgnoreLayerCollision collides again unless the document lists it.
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
            // A layer paired with itself clears the same bit twice, and a repeated pair changes
            // nothing more.
            masks[a] &= ~(1u << b);
            masks[b] &= ~(1u << a);
        }
    }
    _layerMasks = masks;
    return true;
}

int PhysicsWorld::BodyCount() const {
    return int(_bodies.size());
}

int PhysicsWorld::ObjectCount() const {
    return _bt->world.getNumCollisionObjects();
}

int PhysicsWorld::ConstraintCount() const {
    return _bt->world.getNumConstraints();
}

// ---- the step -----------------------------------------------------------------------------

void PhysicsWorld::SyncBeforeStep(float dt) {
    // Raised once for the whole pass, because several of the edits below do not raise the counter
    // themselves.
    ++_bt->changes;
    // Copy first: a changed layer or scale re-enters a collider, which reorders the list.
    const std::vector<Collider*> standalone = _standalone;
    for (Collider* c : standalone) {
        if (!c->_inWorld || !c->_object) {
            continue;
        }
        const int layer = c->GetEntity().Layer();
        if (layer != c->_layer) {
            c->_layer = layer;
            // Bullet asks the pair filter when a pair forms, not on every step. Leaving and
            // re-entering the world drops the old pairs, so new ones are judged by the new layer.
            c->_object->setUserIndex(layer);
            _bt->world.removeCollisionObject(c->_object.get());
            _bt->world.addCollisionObject(c->_object.get());
        }
        if (ScaleChanged(*c, c->_shapeScale)) {
            RebuildShape(*c);
            // RebuildShape has already placed the object at its current pose.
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
        // A changed layer needs the rebuild too: it takes the body out and puts it back, so its
        // pairs are filtered again, and ApplyBodySettings passes the new layer on to Bullet.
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
        // Parts that moved within their body (a swung limb, a turned head) move its compound's
        // children along, or rays and contacts would meet them where they were built.
        bool partsMoved = false;
        // After a rebuild the children already stand at their current poses, so only an untouched
        // compound has to be checked.
        if (!rebuild && rb.getCollisionShape()->isCompound()) {
            auto& compound = static_cast<btCompoundShape&>(*rb.getCollisionShape());
            const btTransform toLocal = ToBt(p, q).inverse();
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                // Child i belongs to collider i because RebuildBody adds the children in the order
                // of _colliders; the two orders must stay the same.
                const Collider& c = *b->_colliders[i];
                const btTransform local = toLocal * ToBt(c.WorldCenter(), c.WorldRotation());
                const btTransform& built = compound.getChildTransform(i);
                if (Moved(ToGlm(local.getOrigin()), ToGlm(local.getRotation()),
                          ToGlm(built.getOrigin()), ToGlm(built.getRotation()))) {
                    // The false puts off recomputing the compound's bounds, which is then done
                    // once after the loop and not once for each moved part.
                    compound.updateChildTransform(i, local, false);
                    partsMoved = true;
                }
            }
            if (partsMoved) {
                compound.recalculateLocalAabb();
                _bt->world.updateSingleAabb(&rb);
            }
        }
        if (b->_isKinematic) {
            // Only a body that moved costs a broadphase update; it is measured from where it
            // was last placed, so creeping below the threshold still adds up.
            if (rebuild || Moved(p, q, b->_syncedPosition, b->_syncedRotation)) {
                rb.setWorldTransform(ToBt(p, q));
                _bt->world.updateSingleAabb(&rb);
                b->_syncedPosition = p;
                b->_syncedRotation = q;
            }
        } else {
            if (Moved(p, q, b->_syncedPosition, b->_syncedRotation)) {
                // Game code placed the body: it continues from there.
                rb.setWorldTransform(ToBt(p, q));
                // Bullet keeps a second, interpolated transform; setting it too leaves no trace of
                // the old place. The velocities are not touched, so the body keeps its motion.
                rb.setInterpolationWorldTransform(rb.getWorldTransform());
                rb.activate(true);
                _bt->world.updateSingleAabb(&rb);
            }
            b->_syncedPosition = p;
            b->_syncedRotation = q;
        }
        if (!b->_isKinematic && !b->_frozen) {
            if (b->_pendingForce != glm::vec3(0.0f) || b->_pendingTorque != glm::vec3(0.0f)) {
                rb.applyCentralForce(ToBt(b->_pendingForce));
                // The torque's spin is applied here rather than by Bullet so the cap holds
                // before contacts are solved: a small body spun past it would be flung off the
                // ground by friction within the step.
                const btVector3 spin = rb.getAngularVelocity() +
                                       rb.getInvInertiaTensorWorld() * ToBt(b->_pendingTorque) * dt;
                // With a spin of 4 about one axis, a torque of 3, an inverse inertia of 10 and a
                // dt of 0.02, the spin grows by 0.6 to 4.6; a cap of 4.5 then holds it at 4.5.
                rb.setAngularVelocity(ClampLength(spin, b->_maxAngularVelocity));
                rb.activate(true);
            }
        }
        // Cleared for every body, so a force given to a kinematic or frozen one is dropped and
        // does not wait for it to become dynamic.
        b->_pendingForce = glm::vec3(0.0f);
        b->_pendingTorque = glm::vec3(0.0f);
    }

    // Joints come last because CreateConstraint takes its frames from the bodies' poses, which are
    // now up to date. A joint whose bodies are not ready stays without a constraint and is tried
    // again at the next step.
    for (Joint* j : _joints) {
        if (!j->_constraint) {
            CreateConstraint(*j);
        }
    }
}

void PhysicsWorld::WriteBackAfterStep() {
    if (!_bodiesSorted) {
        // Parents must be written before their children, since writing a parent later would carry
        // along a child that was already placed. Bodies of equal depth keep their order in the
        // list.
        std::stable_sort(
            _bodies.begin(), _bodies.end(),
            [](const Rigidbody* a, const Rigidbody* b) { return a->_depth < b->_depth; });
        _bodiesSorted = true;
    }
    for (Rigidbody* b : _bodies) {
        const btRigidBody& rb = *b->_rigidBody;
        // A kinematic body takes its pose from the entity, and an inactive one was not moved by
        // the step, so there is nothing to write back.
        if (b->_isKinematic || !rb.isActive()) {
            continue;
        }
        // Contacts and joints solved during the step can spin a body past the cap that was applied
        // before it.
        if (rb.getAngularVelocity().length() > b->_maxAngularVelocity) {
            b->_rigidBody->setAngularVelocity(
                ClampLength(rb.getAngularVelocity(), b->_maxAngularVelocity));
        }
        const btTransform& t = rb.getWorldTransform();
        Transform& transform = b->GetTransform();
        transform.SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        // Read back from the Transform and not from Bullet: rounding on the way through a parent's
        // pose would otherwise look like a move by game code at the next sync.
        b->_syncedPosition = transform.Position();
        b->_syncedRotation = transform.Rotation();
    }
}

void PhysicsWorld::FixedStep(World& world, float dt) {
    std::vector<Overlap> now;
    {
        const Profile::Scope profile(Profile::Part::PhysicsSync);
        SyncBeforeStep(dt);
        {
            const Profile::Scope step(Profile::Part::PhysicsStep);
            // Zero substeps make Bullet advance by exactly dt in one go, without dividing the time
            // into ticks of its own and interpolating the rest.
            _bt->world.stepSimulation(dt, 0);
            ++_bt->changes;
        }
        WriteBackAfterStep();
        CollectOverlaps(now);
    }
    // Delivered from a finished list, after the poses are written back and outside the profile
    // scope above, so the time spent here is not counted as sync.
    DeliverTriggers(now);
}

}  // namespace ink
