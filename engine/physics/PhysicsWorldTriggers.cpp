/*
 * Turns the contacts Bullet has found into trigger callbacks on components. CollectOverlaps
 * reduces the contact manifolds to a sorted list of distinct collider pairs, and DeliverTriggers
 * compares such a list with the previous one, kept in _overlaps, to settle each pair's event.
 * Callbacks may change the world, so all events are worked out before the first callback runs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "engine/core/Entity.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"

namespace ink {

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
            // Bullet keeps contact points for shapes that are near but still apart, so only a
            // negative distance counts as an overlap.
            if (point.getDistance() >= 0.0f) {
                continue;
            }
            Collider* ca = ColliderOf(a, point.m_index0);
            Collider* cb = ColliderOf(b, point.m_index1);
            if (!ca || !cb || ca == cb) {
                continue;
            }
            // With the lower serial first, a pair compares equal whichever body Bullet lists
            // first: serials (9, 4) and (4, 9) both become (4, 9).
            if (cb->Id().serial < ca->Id().serial) {
                std::swap(ca, cb);
            }
            out.push_back(Overlap{ca, cb});
        }
    }
    // A pair with several penetrating points is listed once for each, and std::unique drops only
    // neighbours, so the sort must come first.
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
    // If the last list held pairs P and Q and this one holds Q and R, the events are Stay for Q,
    // Enter for R, then Exit for P.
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
        // A callback may add or remove components, which would upset a walk over the live list, so
        // handles are gathered first.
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
        // A pair that has lost a collider is dropped, even when its event is Exit.
        if (!a || !b || !a->IsInWorld() || !b->IsInWorld()) {
            continue;
        }
        notify(*a, *b, e.kind);
        notify(*b, *a, e.kind);
    }
}

}  // namespace ink
