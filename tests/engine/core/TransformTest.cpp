/*
 * These tests pin down how a transform turns local position, rotation and scale into world values
 * and back. Expected results are either worked out by hand or composed with glm from the local
 * values alone, so they do not lean on the world values under test. The tests go from a single
 * entity, through a parent and child, to a chain that is moved, turned, scaled and re-parented
 * step by step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace ink::test {
namespace {

// Each component may differ by up to 1e-4, since the rotations go through floating-point
// trigonometry and seldom land on exact whole numbers.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// Unrotated forward is +Z. A yaw of 90 degrees takes it to +X and takes right from +X to -Z, which
// fixes the sign of the angle.
TEST(TransformTest, YawTurnsForwardTowardsRight) {
    World world;
    Transform& t = world.CreateEntity("E")->GetTransform();
    ExpectNear(t.Forward(), {0, 0, 1});
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    ExpectNear(t.EulerAngles(), {0, 90, 0});
}

// Translation, then rotation, then scale, as glm composes them.
glm::mat4 Composed(const Transform& t) {
    return glm::scale(
        glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()),
        t.LocalScale());
}

// Three different angles and an uneven scale make a swapped order of rotation and scale, or a
// mixed-up axis, show in the matrix.
TEST(TransformTest, TheLocalMatrixMovesTurnsAndScalesEachAxis) {
    World world;
    Transform& t = world.CreateEntity("E")->GetTransform();
    t.SetLocalPosition({1, -2, 3});
    t.SetLocalEulerAngles({10, 70, -25});
    t.SetLocalScale({2, 0.5f, 3});
    const glm::mat4 m = t.LocalMatrix();
    const glm::mat4 expected = Composed(t);
    for (int column = 0; column < 4; ++column) {
        EXPECT_TRUE(glm::all(glm::epsilonEqual(m[column], expected[column], 1e-5f))) << column;
    }
}

TEST(TransformTest, ChildWorldValuesFollowTheParentChain) {
    World world;
    Entity* parent = world.CreateEntity("P");
    Entity* child = world.CreateEntity("C", parent);
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetLocalPosition({0, 0, 1});
    // Scale first, then turn, then move: (0, 0, 1) doubles to (0, 0, 2), the yaw of 90 takes it to
    // (2, 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectNear(child->GetTransform().Position(), {12, 0, 0});
    ExpectNear(child->GetTransform().Forward(), {1, 0, 0});

    child->GetTransform().SetPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0). Yaw leaves the Y axis alone and the parent's
    // scale of 2 halves it, giving (0, 2, 0).
    ExpectNear(child->GetTransform().LocalPosition(), {0, 2, 0});

    // Re-parenting keeps the world pose by default.
    child->SetParent(nullptr);
    ExpectNear(child->GetTransform().Position(), {10, 4, 0});
    // The scale of 2 came from the parent, so without one the child has to carry it itself.
    ExpectNear(child->GetTransform().LossyScale(), {2, 2, 2});
}

// World values are kept between reads. Whatever changes anywhere up the chain, every
// transform below must read exactly what walking the chain from the root gives.
TEST(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
    World world;
    Entity* root = world.CreateEntity("Root");
    Entity* arm = world.CreateEntity("Arm", root);
    Entity* hand = world.CreateEntity("Hand", arm);
    Entity* other = world.CreateEntity("Other");
    root->GetTransform().SetPosition({1, 2, 3});
    arm->GetTransform().SetLocalPosition({0, 1, 0});
    hand->GetTransform().SetLocalPosition({0, 0, 2});
    other->GetTransform().SetPosition({-5, 0, 0});

    // Each ancestor's matrix is multiplied on the left, so the product reads root first and leaf
    // last. It uses local values only, which makes it independent of any kept world value.
    const auto walked = [](const Entity* e) {
        glm::mat4 m(1.0f);
        for (; e; e = e->Parent()) {
            m = Composed(e->GetTransform()) * m;
        }
        return m;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes run in this order on the same four entities and build on each other: "other
    // moved" matters only because the arm was put under it just before. Moving a row changes what
    // later rows test.
    const Change changes[] = {
        {"root moved",
         [&] {
             root->GetTransform().SetPosition({4, 0, -1});
         }},
        {"root turned",
         [&] {
             root->GetTransform().Rotate({0, 1, 0}, 35.0f);
         }},
        {"root scaled",
         [&] {
             root->GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"arm turned by euler",
         [&] {
             arm->GetTransform().SetLocalEulerAngles({10, 20, 30});
         }},
        {"arm turned in world",
         [&] {
             arm->GetTransform().Rotate({1, 0, 0}, 15.0f, Space::World);
         }},
        {"arm moved along itself",
         [&] {
             arm->GetTransform().Translate({0, 0, 1});
         }},
        {"hand looks away",
         [&] {
             hand->GetTransform().LookAt({0, 10, 0});
         }},
        {"arm moved under other, kept in place", [&] { arm->SetParent(other, true); }},
        {"other moved",
         [&] {
             other->GetTransform().SetPosition({0, 3, 0});
         }},
        {"arm moved back, local kept", [&] { arm->SetParent(root, false); }},
        {"arm made a root, kept in place", [&] { arm->SetParent(nullptr, true); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Without this read there might be no kept value to go stale, and a change that failed to
        // reach the entities below could pass unnoticed.
        for (const Entity* e : {arm, hand}) {
            (void)e->GetTransform().Position();  // read now, kept from here on
        }
        c.make();
        for (const Entity* e : {arm, hand}) {
            const glm::mat4 m = walked(e);
            ExpectNear(e->GetTransform().Position(), glm::vec3(m[3]));
            ExpectNear(e->GetTransform().TransformPoint({1, 1, 1}),
                       glm::vec3(m * glm::vec4(1, 1, 1, 1)));
            // The third column is the entity's Z axis in world space, still scaled, so it is
            // normalized. The length of the first column is the X scale; the scales used here are
            // all uniform, so no shear blurs it.
            ExpectNear(e->GetTransform().Forward(), glm::normalize(glm::vec3(m[2])));
            const float length = glm::length(glm::vec3(m[0]));
            EXPECT_NEAR(e->GetTransform().LossyScale().x, length, 1e-4f);
        }
    }
}

TEST(TransformTest, LookAtAndEulerRoundTrip) {
    World world;
    Transform& t = world.CreateEntity("E")->GetTransform();
    t.SetPosition({1, 0, 1});
    // LookAt takes a point, not a direction: from (1, 0, 1) to (1, 0, -5) is straight along -Z.
    t.LookAt({1, 0, -5});
    ExpectNear(t.Forward(), {0, 0, -1});
    ExpectNear(t.Up(), {0, 1, 0});
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(-45, 170, 5), glm::vec3(80, 0, 0)}) {
        t.SetEulerAngles(e);
        const glm::quat back = Transform::EulerToQuat(t.EulerAngles());
        // A quaternion and its negative are the same rotation, so a dot product near 1 or -1 both
        // count. Comparing rotations rather than angles also allows a different triple that means
        // the same turn.
        EXPECT_NEAR(std::abs(glm::dot(back, t.Rotation())), 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace ink::test
