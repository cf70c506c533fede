#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <utility>

namespace ink {

// Visits the objects whose bounds a ray (or a box swept along it) enters before `Reach()`, a
// distance along the ray that the visits may shorten as they find hits. Both trees of the
// broadphase are walked nearer branch first, and a branch that starts beyond the reach is
// never entered: a sight ray through a crowd stops looking at the first body that blocks it
// instead of testing every body along the rest of the way.
template <class Visit, class Reach>
class BroadphaseWalk {
public:
    BroadphaseWalk(const btVector3& from, const btVector3& to, Visit visit, Reach reach,
                   const btVector3& boxMin = btVector3(0, 0, 0),
                   const btVector3& boxMax = btVector3(0, 0, 0))
        : _from(from),
          _boxMin(boxMin),
          _boxMax(boxMax),
          _visit(std::move(visit)),
          _reach(std::move(reach)) {
        btVector3 direction = to - from;
        const btScalar length = direction.length();
        direction = length > 0.0f ? direction / length : btVector3(1, 0, 0);
        for (int i = 0; i < 3; ++i) {
            _inverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            _signs[i] = _inverse[i] < 0.0f;
        }
    }

    void Run(const btDbvtBroadphase& broadphase) {
        for (const btDbvt& tree : broadphase.m_sets) {
            btScalar entry = 0.0f;
            if (tree.m_root && Enters(*tree.m_root, entry)) {
                Descend(*tree.m_root);
            }
        }
    }

private:
    bool Enters(const btDbvtNode& node, btScalar& entry) const {
        const btVector3 bounds[2] = {node.volume.Mins() - _boxMax, node.volume.Maxs() - _boxMin};
        return btRayAabb2(_from, _inverse, _signs, bounds, entry, 0.0f, _reach());
    }

    void Descend(const btDbvtNode& node) {
        if (node.isleaf()) {
            const auto* proxy = static_cast<const btBroadphaseProxy*>(node.data);
            _visit(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return;
        }
        const btDbvtNode* nearer = node.childs[0];
        const btDbvtNode* farther = node.childs[1];
        btScalar nearEntry = 0.0f;
        btScalar farEntry = 0.0f;
        bool nearIn = Enters(*nearer, nearEntry);
        bool farIn = Enters(*farther, farEntry);
        if (farIn && (!nearIn || farEntry < nearEntry)) {
            std::swap(nearer, farther);
            std::swap(nearEntry, farEntry);
            std::swap(nearIn, farIn);
        }
        if (nearIn) {
            Descend(*nearer);
        }
        // The nearer branch may have found a hit in front of the farther one.
        if (farIn && farEntry < _reach()) {
            Descend(*farther);
        }
    }

    btVector3 _from;
    btVector3 _inverse;
    unsigned int _signs[3] = {0, 0, 0};
    btVector3 _boxMin;
    btVector3 _boxMax;
    Visit _visit;
    Reach _reach;
};

}  // namespace ink
