/*
 * Drives a capsule mover against floors, walls, steps, ramps and another mover, and checks where
 * its feet end up. The fixture's Walk does the moving: for each step it adds the fall to the
 * horizontal walk, calls Move and runs one world frame. Expected positions are the walk times the
 * number of steps, less the 0.4 radius where something blocks the way.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ink::test {
namespace {

using CharacterMoverTest = PhysicsFixture;

glm::vec3 Feet(const CharacterMover* mover) {
    return mover->GetTransform().Position();
}

TEST_F(CharacterMoverTest, FallsOntoTheFloorAndIsGrounded) {
    Floor();
    CharacterMover* mover = Mover("Player", {0, 2, 0});
    // A single step falls only a small part of the 2 units to the floor. The fall speed is kept in
    // the fixture, so the next Walk goes on from it.
    Walk(*mover, glm::vec3(0), 1);
    EXPECT_FALSE(mover->IsGrounded());
    Walk(*mover, glm::vec3(0), 60);
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(Feet(mover).y, 0.0f, 0.03f);

    // Walking on keeps it on the floor at the speed asked for.
    Walk(*mover, {0.1f, 0, 0}, 10);
    EXPECT_TRUE(mover->IsGrounded());
    EXPECT_NEAR(Feet(mover).x, 1.0f, 1e-3f);
    EXPECT_NEAR(Feet(mover).y, 0.0f, 0.03f);
    // Velocity is per second while the walk is per step, hence the division by the step's length.
    EXPECT_NEAR(mover->Velocity().x, 0.1f / World::FIXED_STEP, 1e-2f);
}

TEST_F(CharacterMoverTest, SlidesAlongAWallItRunsInto) {
    Floor();
    Box("Wall", {2, 1.5f, 0}, {1, 3, 20});  // face at x = 1.5
    CharacterMover* mover = Mover("Player", {0, 0, 0});
    Walk(*mover, glm::vec3(0), 5);
    // Unblocked, 40 steps of 0.1 would reach x = 4 and z = 4. The wall stops x at 1.1, and z must
    // still get its full 4: sliding costs no speed along the wall.
    Walk(*mover, {0.1f, 0, 0.1f}, 40);
    const glm::vec3 feet = Feet(mover);
    EXPECT_NEAR(feet.x, 1.5f - 0.4f, 0.05f);
    EXPECT_NEAR(feet.z, 4.0f, 0.05f);
    EXPECT_TRUE(mover->IsGrounded());
}

TEST_F(CharacterMoverTest, ClimbsStepsBelowTheStepOffsetOnly) {
    struct Case {
        float height;
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {1.0f, false}};
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Floor();
        // The step spans x = 1 to 4 and the walk asks for 40 * 0.05 = 2, so a mover that climbs
        // ends on top of it, while a blocked one stops at 0.6.
        Box("Step", {2.5f, c.height * 0.5f, z}, {3, c.height, 3});  // front face at x = 1
        CharacterMover* mover = Mover("Player", {0, 0, z});
        mover->SetStepOffset(0.3f);
        Walk(*mover, glm::vec3(0), 5);
        Walk(*mover, {0.05f, 0, 0}, 40);
        const glm::vec3 feet = Feet(mover);
        if (c.climbs) {
            EXPECT_GT(feet.x, 1.5f);
            EXPECT_NEAR(feet.y, c.height, 0.03f);
        } else {
            EXPECT_NEAR(feet.x, 1.0f - 0.4f, 0.05f);
            EXPECT_NEAR(feet.y, 0.0f, 0.03f);
        }
        EXPECT_TRUE(mover->IsGrounded());
        // The next case builds its own floor, step and mover in the same place, so everything is
        // destroyed and a frame is run before it starts.
        for (Entity* root : world.Roots()) {
            world.Destroy(root);
        }
        Step();
    }
}

TEST_F(CharacterMoverTest, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20.0f, true}, {60.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Floor();
        // A long ramp rising towards +X from x = 1.
        BoxCollider* ramp = Box("Ramp", {0, 0, 0}, {20, 0.2f, 4});
        const float a = glm::radians(c.degrees);
        ramp->GetEntity().GetTransform().SetEulerAngles({0, 0, c.degrees});
        // Puts the centre of the ramp's low end at (1, -0.1) whatever the angle: the box's half
        // length of 10 is laid out along the slope from there, so its top starts about level with
        // the floor.
        ramp->GetEntity().GetTransform().SetPosition(
            {1.0f + 10.0f * std::cos(a), 10.0f * std::sin(a) - 0.1f, 0});
        Step();
        CharacterMover* mover = Mover("Player", {-1, 0, 0});
        Walk(*mover, glm::vec3(0), 5);
        Walk(*mover, {0.05f, 0, 0}, 100);
        if (c.climbs) {
            // The walk asks for 5 units from x = -1, about 3 of them past the ramp's foot. At 20
            // degrees that would be a rise of about 1.1.
            EXPECT_GT(Feet(mover).y, 0.5f);
        } else {
            EXPECT_LT(Feet(mover).y, 0.35f);
            EXPECT_LT(Feet(mover).x, 1.2f);
        }
        for (Entity* root : world.Roots()) {
            world.Destroy(root);
        }
        Step();
    }
}

TEST_F(CharacterMoverTest, MoversBlockEachOtherAndRaysFromInsideIgnoreTheMover) {
    Floor();
    CharacterMover* a = Mover("A", {0, 0, 0});
    CharacterMover* b = Mover("B", {3, 0, 0});
    Walk(*a, glm::vec3(0), 5);
    Walk(*a, {0.1f, 0, 0}, 40);
    EXPECT_NEAR(Feet(a).x, 3.0f - 0.8f, 0.05f);

    RaycastHit hit;
    // The ray starts inside A's own capsule and must pass out of it to reach B. B has no
    // Rigidbody, so the hit names no body entity.
    ASSERT_TRUE(Physics::Raycast(Feet(a) + glm::vec3(0, 1, 0), {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, b);
    EXPECT_EQ(hit.rigidbodyEntity, nullptr);
}

TEST_F(CharacterMoverTest, FollowsItsEntityWhenPlacedByCode) {
    Floor();
    CharacterMover* mover = Mover("Player", {0, 0, 0});
    mover->GetTransform().SetPosition({10, 0, 10});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 1, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, mover);
    // Five steps of 0.1 must count from the new place: a mover that still held its old position
    // would end near x = 0.5.
    Walk(*mover, {0.1f, 0, 0}, 5);
    EXPECT_NEAR(Feet(mover).x, 10.5f, 1e-3f);
}

}  // namespace
}  // namespace ink::test
