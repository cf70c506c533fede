#pragma once

#include <btBulletCollisionCommon.h>
#include <utility>

namespace ink {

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

}  // namespace ink
