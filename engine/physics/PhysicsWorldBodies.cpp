/*
 * Moves colliders, bodies and joints in and out of the Bullet world. A solid collider under a
 * rigid body becomes a child of that body's compound; any other, including a trigger on a body,
 * gets a collision object of its own and a place in _standalone. When a body comes or goes, the
 * colliders concerned are taken out and sent through AddCollider again, which chooses anew.
 * RebuildBody and ApplyBodySettings carry a body's shape and settings to Bullet. Joints are merely
 * listed when added: their constraints are made at the sync before a step and dropped when either
 * body leaves.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"

namespace ink {
namespace {

// Turns drag per second into Bullet's damping, which scales velocity by (1 - d)^dt.
float DampingFor(float drag) {
    const float dt = World::FIXED_STEP;
    // The power cancels Bullet's own, so one step scales velocity by 1 / (1 + dt * drag). With a
    // dt of 0.02 and a drag of 5 that factor is 1 / 1.1, about 0.909, and the damping is 1 -
    // 0.909^50, about 0.991. A negative drag counts as 0 and gives no damping.
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + dt * std::max(drag, 0.0f)), 1.0f / dt), 0.0f,
                      1.0f);
}

}  // namespace

// ---- colliders ----------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const {
    // With _ownObject set the search is skipped, so the collider stays on its own even below a
    // body.
    if (collider._ownObject) {
        return nullptr;
    }
    // The climb starts at the collider's own entity, so the nearest body wins. A body that is not
    // in the world is passed over, and the collider may then join one further up.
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
    // The result depends on _body, so AddCollider must assign it before AddStandalone asks for the
    // flags.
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
    // Remembered so that SyncBeforeStep can tell when the shape no longer fits the entity's scale.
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
    // The third user index names the body. PairFilter rejects two equal values that are not
    // negative, so a riding trigger ignores the parts of its own body, while the -1 of free
    // objects never makes them match each other.
    object->setUserIndex3(collider._body ? int(collider._body->Id().index) : -1);
    int collisionFlags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider._flags & MOVING) {
        collisionFlags = btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Asleep, as Bullet keeps its own static bodies: the step leaves its bounds alone (it is
        // refreshed where it is moved), so it settles into the broadphase's tree of things that
        // stay put, and its pairs with bodies that sleep or are frozen cost nothing.
        object->setActivationState(ISLAND_SLEEPING);
    }
    if (collider._isTrigger) {
        // Contacts with a trigger are still found, which its overlaps need, but they push nothing
        // apart.
        collisionFlags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(collisionFlags);
    collider._syncedPosition = collider.WorldCenter();
    collider._syncedRotation = collider.WorldRotation();
    object->setWorldTransform(ToBt(collider._syncedPosition, collider._syncedRotation));
    _bt->world.addCollisionObject(object.get());
    ++_bt->changes;
    collider._object = std::move(object);
    _standalone.push_back(&collider);
}

void PhysicsWorld::RemoveStandalone(Collider& collider) {
    // The object leaves the world before it is freed, because Bullet holds a plain pointer to it.
    // The shape is left to the caller, which must free it after this call.
    _bt->world.removeCollisionObject(collider._object.get());
    ++_bt->changes;
    collider._object.reset();
    std::erase(_standalone, &collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    assert(collider._inWorld);
    // An overlap found after the collider returns then has no earlier entry to match. That also
    // applies when AddBody removes and adds a collider to move it onto a body.
    std::erase_if(_overlaps,
                  [&](const Overlap& o) { return o.a == &collider || o.b == &collider; });
    // The object is tested first because a riding trigger has both an object and a body, yet is
    // not in the body's _colliders.
    if (collider._object) {
        RemoveStandalone(collider);
    } else if (Rigidbody* body = collider._body) {
        // Erased before the rebuild, so the new compound no longer points at the shape that is
        // freed below.
        std::erase(body->_colliders, &collider);
        RebuildBody(*body);
    }
    collider._shape.reset();
    collider._body = nullptr;
    collider._inWorld = false;
}

void PhysicsWorld::RebuildShape(Collider& collider) {
    ++_bt->changes;
    collider._shapeScale = collider.WorldScale();
    std::unique_ptr<btCollisionShape> shape = collider.CreateShape(collider._shapeScale);
    shape->setUserPointer(&collider);
    if (collider._object) {
        // Pairs cache the old shape's collision algorithms; leave and re-enter the world.
        _bt->world.removeCollisionObject(collider._object.get());
        // The object must point at the new shape before the next line frees the old one.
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
    ++_bt->changes;
    // RebuildShape calls this while the object is out of the world and has no broadphase handle;
    // its bounds are then computed when it enters again.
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
    // Counts the ancestors: 0 for an entity without a parent, 2 for a grandchild.
    // WriteBackAfterStep sorts by it.
    body._depth = 0;
    for (const Entity* e = body.GetEntity().Parent(); e; e = e->Parent()) {
        ++body._depth;
    }
    const Transform& t = body.GetTransform();
    body._syncedPosition = t.Position();
    body._syncedRotation = t.Rotation();
    // No motion state is given, since poses are exchanged by hand before and after each step. The
    // empty shape holds the place until RebuildBody sets the real one.
    btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, &_bt->emptyShape);
    info.m_startWorldTransform = ToBt(body._syncedPosition, body._syncedRotation);
    body._rigidBody = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body._rigidBody;
    rb.setUserPointer(&body);
    rb.setUserIndex3(int(body.Id().index));
    // RemoveBody stores these velocities, so a body that leaves and returns starts from the ones
    // it had.
    rb.setLinearVelocity(ToBt(body._velocity));
    rb.setAngularVelocity(ToBt(body._angularVelocity));
    _bodies.push_back(&body);
    _bodiesSorted = false;

    // Take over the colliders below it that now belong to it, and the triggers that ride on it.
    for (Collider* c : body.GetEntity().GetComponentsInChildren<Collider>()) {
        // FindBody can see this body only because _inWorld was set above. A collider with a nearer
        // body of its own stays there; the others leave their own object, or the compound of a
        // body further up, and are added again.
        if (c->_inWorld && FindBody(*c) == &body) {
            RemoveCollider(*c);
            AddCollider(*c);
        }
    }
    // Each solid collider taken over has already led to a rebuild, which puts the body in the
    // world. A body with no colliders, or with triggers only, still has to enter here.
    if (!rb.isInWorld()) {
        RebuildBody(body);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body, bool rehome) {
    assert(body._inWorld);
    // Constraints refer to the rigid body, so they have to go before it is freed.
    DropConstraints(body);
    _bt->world.removeRigidBody(body._rigidBody.get());
    ++_bt->changes;
    body._velocity = ToGlm(body._rigidBody->getLinearVelocity());
    body._angularVelocity = ToGlm(body._rigidBody->getAngularVelocity());
    body._rigidBody.reset();
    // The compound goes before the colliders' shapes, which it points at and which are freed
    // further down.
    body._shape.reset();
    body._inWorld = false;
    std::erase(_bodies, &body);

    // Gathered in a list of its own because RemoveStandalone erases from _standalone, which must
    // not happen while that list is being walked.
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
        // A second pass, so that all orphans are let go before the first one is added again.
        // FindBody no longer returns this body, as its _inWorld is already false.
        if (rehome && c->IsActiveAndEnabled()) {
            AddCollider(*c);
        }
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    ++_bt->changes;
    btRigidBody& rb = *body._rigidBody;
    // Taking the body out drops the pairs and cached contacts made for the old shape and settings;
    // they form afresh when it is added at the end.
    if (rb.isInWorld()) {
        _bt->world.removeRigidBody(&rb);
    }
    // Kept until the function returns, because the rigid body points at the old compound until it
    // is given another shape.
    std::unique_ptr<btCollisionShape> old = std::move(body._shape);
    if (body._colliders.empty()) {
        rb.setCollisionShape(&_bt->emptyShape);
    } else {
        // The flag asks Bullet for a bounding tree over the children, which is built from five
        // colliders upward.
        auto compound = std::make_unique<btCompoundShape>(body._colliders.size() > 4);
        // Offsets come from the entity's pose, not the body's: when the entity was moved in
        // the same frame as a collider changed, the body is only placed there afterwards.
        const Transform& t = body.GetTransform();
        const btTransform toLocal = ToBt(t.Position(), t.Rotation()).inverse();
        for (Collider* c : body._colliders) {
            // This gives the collider's pose as seen from the entity: with no rotation, an entity
            // at x = 10 and a collider centred at x = 12 give an offset of 2.
            compound->addChildShape(toLocal * ToBt(c->WorldCenter(), c->WorldRotation()),
                                    c->_shape.get());
        }
        body._shape = std::move(compound);
        rb.setCollisionShape(body._shape.get());
    }
    // Must come after the new shape is set, since the inertia is computed from it, and before the
    // body enters, since the pair filter reads the layer and flags as soon as pairs form.
    ApplyBodySettings(body);
    _bt->world.addRigidBody(&rb);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& body) {
    btRigidBody& rb = *body._rigidBody;
    int flags = BODY;
    if (body._isKinematic) {
        flags |= KINEMATIC;
        // The order matters: a mass of zero makes Bullet mark the body static, and the call after
        // this one clears that mark again in favour of kinematic.
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                             ~btCollisionObject::CF_STATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= DYNAMIC;
        // Bullet takes a mass of 0 to mean immovable, so a zero or negative mass is raised to a
        // tiny positive one.
        const float mass = std::max(body._mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (body._colliders.empty()) {
            // There is no collider to measure, so the inertia is simply a tenth of the mass: a
            // mass of 2 gives 0.2 about each axis, and torques can still turn the body.
            inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        } else {
            rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        }
        rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                        btCollisionObject::CF_STATIC_OBJECT));
        rb.setMassProps(mass, inertia);
        // Refreshes the inverse inertia in world space, which SyncBeforeStep multiplies the
        // pending torque by.
        rb.updateInertiaTensor();
        if (body._frozen) {
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.forceActivationState(DISABLE_SIMULATION);
        } else {
            if (rb.getActivationState() == DISABLE_DEACTIVATION) {
                rb.forceActivationState(ACTIVE_TAG);
            }
            rb.activate(true);
        }
    }
    if (body._useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(_bt->world.getGravity());
    } else {
        // Without this flag, adding the body to the world would give it the world's gravity and
        // overwrite the zero set below.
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
    // A serial other than 0 means that a body was named. If it is gone or out of the world, the
    // joint waits and is not tied to the world instead. A joint from a body to itself is not made
    // either.
    if (!own || (joint._connectedBody.Id().serial != 0 && (!other || !other->_inWorld)) ||
        other == own) {
        return;
    }
    const Transform& t = joint.GetTransform();
    // An axis too short to normalize falls back to X.
    const glm::vec3 axis =
        glm::length(joint._axis) > 1e-6f ? glm::normalize(joint._axis) : glm::vec3(1, 0, 0);
    // A frame with X along the axis, in the entity's space, then in the world.
    const btVector3 x = ToBt(axis);
    btVector3 y;
    btVector3 z;
    // Fills y and z with unit vectors at right angles to x and to each other: the axis (0, 1, 0)
    // gives y = (-1, 0, 0) and z = (0, 0, 1).
    btPlaneSpace1(x, y, z);
    // The constructor takes its values row by row, so x, y and z end up as columns and the frame's
    // X maps onto the axis.
    const btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    // A btTransform holds only rotation and translation, so the scale is worked into the anchor:
    // (1, 0, 0) on an entity scaled by 2 becomes (2, 0, 0).
    const btTransform local(basis, ToBt(joint._anchor * t.LossyScale()));
    const btTransform frameWorld = ToBt(t.Position(), t.Rotation()) * local;
    btRigidBody& ownBody = *own->_rigidBody;
    // Both frames are the same world frame seen from each side, so they coincide at the moment the
    // joint is made.
    const btTransform frameInOwn = ownBody.getWorldTransform().inverse() * frameWorld;
    btRigidBody* otherBody = other ? other->_rigidBody.get() : nullptr;
    const btTransform frameInOther =
        otherBody ? otherBody->getWorldTransform().inverse() * frameWorld : frameWorld;
    joint._constraint = joint.Create(ownBody, otherBody, frameInOwn, frameInOther);
    joint._own = own;
    joint._other = other;
    // The true switches off collisions between the two linked bodies, which could otherwise push
    // against the joint where they touch.
    _bt->world.addConstraint(joint._constraint.get(), true);
}

void PhysicsWorld::DropConstraints(const Rigidbody& body) {
    for (Joint* j : _joints) {
        if (j->_constraint && (j->_own == &body || j->_other == &body)) {
            // Only the constraint goes. The joint stays in _joints, so SyncBeforeStep makes a new
            // one when both bodies are back.
            _bt->world.removeConstraint(j->_constraint.get());
            j->_constraint.reset();
            j->_own = nullptr;
            j->_other = nullptr;
        }
    }
}

}  // namespace ink
