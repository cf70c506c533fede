#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "engine/physics/BulletMath.h"
#include "engine/physics/SimpleShapeCasts.h"

namespace ink::test {
namespace {

// How far outside a shape a ray is found to pass: the nearest approach, sampled along it.
float Gap(const btCollisionShape& shape, const btTransform& world, const glm::vec3& origin,
          const glm::vec3& direction, float reach) {
    float gap = 1e9f;
    for (float t = 0.0f; t < reach; t += 0.001f) {
        const btVector3 l = world.invXform(ToBt(origin + direction * t));
        float d = 0.0f;
        switch (shape.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 h =
                    static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
                d = btVector3(std::max(0.0f, std::abs(l.x()) - h.x()),
                              std::max(0.0f, std::abs(l.y()) - h.y()),
                              std::max(0.0f, std::abs(l.z()) - h.z()))
                        .length();
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                d = l.length() - static_cast<const btSphereShape&>(shape).getRadius();
                break;
            default: {
                const auto& capsule = static_cast<const btCapsuleShape&>(shape);
                const float y =
                    std::clamp(l.y(), -capsule.getHalfHeight(), capsule.getHalfHeight());
                d = (l - btVector3(0, y, 0)).length() - capsule.getRadius();
            }
        }
        gap = std::min(gap, d);
    }
    return gap;
}

// The exact cast of a part of a compound against Bullet's general ray test of the compound,
// over random rays aimed near the part, with the part and the body turned at random: where the
// two differ on whether the part is hit, the ray passes within a few centimetres of it, and the
// exact cast is the one that is right.
TEST(BodyPartRayTest, ExactCastsAgreeWithBulletButForItsNearMisses) {
    constexpr float REACH = 20.0f;
    constexpr float BULLET_SLACK = 0.05f;  // how wide of a part Bullet's test may still hit it
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto vector = [&] { return glm::vec3(unit(random), unit(random), unit(random)); };
    auto turn = [&] {
        return glm::normalize(glm::quat(unit(random), unit(random), unit(random), unit(random)));
    };
    const char* kinds[] = {"box", "sphere", "capsule"};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kinds[kind]);
        for (int n = 0; n < 2000; ++n) {
            const float size = 0.05f + (unit(random) + 1.0f) * 0.5f;
            std::unique_ptr<btCollisionShape> part;
            if (kind == 0) {
                part =
                    std::make_unique<btBoxShape>(btVector3(size, size * 1.7f, size * 0.3f + 0.01f));
            } else if (kind == 1) {
                part = std::make_unique<btSphereShape>(size);
            } else {
                part = std::make_unique<btCapsuleShape>(size * 0.4f, size * 2.0f);
            }
            btCompoundShape compound(n % 2 == 0);
            const btTransform child = ToBt(vector(), turn());
            compound.addChildShape(child, part.get());
            btCollisionObject object;
            object.setCollisionShape(&compound);
            object.setWorldTransform(ToBt(vector() * 5.0f, turn()));
            const btTransform world = object.getWorldTransform() * child;
            const glm::vec3 centre = ToGlm(world.getOrigin());
            const glm::vec3 origin =
                centre + glm::normalize(vector()) * (3.0f + 5.0f * (unit(random) + 1.0f));
            const glm::vec3 direction = glm::normalize(centre + vector() * size * 1.5f - origin);

            const btVector3 from = ToBt(origin);
            const btVector3 to = ToBt(origin + direction * REACH);
            btCollisionWorld::ClosestRayResultCallback bullet(from, to);
            bullet.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &object,
                                            &compound, object.getWorldTransform(), bullet);
            ShapeCast::Hit exact;
            const bool exactHit = CastSimple(*part, world, origin, direction, REACH, 0.0f, 0.0f,
                                             exact) == ShapeCast::Result::Hit;
            if (exactHit == bullet.hasHit()) {
                continue;
            }
            const float gap = Gap(*part, world, origin, direction, REACH);
            EXPECT_FALSE(exactHit) << "ray " << n << " hit by the exact cast only";
            EXPECT_GT(gap, 0.0f) << "ray " << n;
            EXPECT_LT(gap, BULLET_SLACK) << "ray " << n;
        }
    }
}

}  // namespace
}  // namespace ink::test
