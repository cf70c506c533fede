#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.h"

namespace ink::test {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

TEST(TransformTest, YawTurnsForwardTowardsRight) {
    World world;
    Transform& t = world.CreateEntity("E")->GetTransform();
    ExpectNear(t.Forward(), {0, 0, 1});
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    ExpectNear(t.EulerAngles(), {0, 90, 0});
}

TEST(TransformTest, ChildWorldValuesFollowTheParentChain) {
    World world;
    Entity* parent = world.CreateEntity("P");
    Entity* child = world.CreateEntity("C", parent);
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(child->GetTransform().Position(), {12, 0, 0});
    ExpectNear(child->GetTransform().Forward(), {1, 0, 0});

    child->GetTransform().SetPosition({10, 4, 0});
    ExpectNear(child->GetTransform().LocalPosition(), {0, 2, 0});

    // Re-parenting keeps the world pose by default.
    child->SetParent(nullptr);
    ExpectNear(child->GetTransform().Position(), {10, 4, 0});
    ExpectNear(child->GetTransform().LossyScale(), {2, 2, 2});
}

TEST(TransformTest, LookAtAndEulerRoundTrip) {
    World world;
    Transform& t = world.CreateEntity("E")->GetTransform();
    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, -5});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(-45, 170, 5), glm::vec3(80, 0, 0)}) {
        t.SetEulerAngles(e);
        const glm::quat back = Transform::EulerToQuat(t.EulerAngles());
        EXPECT_NEAR(std::abs(glm::dot(back, t.Rotation())), 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace ink::test
