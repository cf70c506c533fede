/*
 * Drops small jointed bodies on a floor and follows them as they fall, freeze, sink and disappear,
 * then checks that too many of them at once send the oldest down early. The waiting times and
 * limits are taken from the constants and the life of Remains, so the tests keep step when those
 * are tuned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/factory/Remains.h"
#include "tests/game/enemies/CombatFixture.h"

namespace {

class RemainsTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // A two-part body, one part hanging off the other, dropped onto a floor.
        Write("Test/Dead", R"({"name": "Dead", "components": [{"type": "Remains", "life": 8}],
            "children": [
              {"name": "Chest", "position": [0, 1.0, 0], "components": [
                {"type": "Rigidbody", "mass": 3},
                {"type": "BoxCollider", "size": [0.4, 0.6, 0.3]}]},
              {"name": "Head", "position": [0, 1.5, 0], "components": [
                {"type": "Rigidbody", "mass": 1},
                {"type": "SphereCollider", "radius": 0.15},
                {"type": "ConeTwistJoint", "connectedBody": "@Chest:Rigidbody"}]}]})");
        Write("Test/Floor", R"({"name": "Floor", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]})");
        // The slab is 1 unit thick and centred at -0.5, so its top is at y 0. It reaches 200 units
        // each way, room for about 66 bodies set 3 units apart along +X.
        Make("Test/Floor", glm::vec3(0, -0.5f, 0));
    }
    ink::PhysicsWorld& Physics() { return *world.GetSystem<ink::PhysicsWorld>(); }
};

TEST_F(RemainsTest, FallsAsABodyThenLiesFrozenWhereItCameToRest) {
    ink::Entity* dead = Make("Test/Dead", glm::vec3(0, 2, 0));
    ASSERT_TRUE(dead);
    auto* remains = dead->GetComponent<Remains>();
    ink::Entity* chest = dead->Find("Chest");
    const float dropFrom = chest->GetTransform().Position().y;
    Run(0.3f);
    EXPECT_FALSE(remains->Settled());
    EXPECT_LT(chest->GetTransform().Position().y, dropFrom);  // it falls

    ASSERT_TRUE(RunUntil(Remains::SETTLE_TIME, [&] { return remains->Settled(); }));
    const glm::vec3 restedAt = chest->GetTransform().Position();
    // Both parts are pushed because they are joined: a head that still moved could drag the chest,
    // whose position is compared below.
    for (ink::Rigidbody* body : dead->GetComponentsInChildren<ink::Rigidbody>()) {
        EXPECT_TRUE(body->IsFrozen());
        body->AddForce(glm::vec3(0, 0, 500));  // a shot no longer moves it
    }
    Run(0.5f);
    EXPECT_NEAR(glm::distance(chest->GetTransform().Position(), restedAt), 0.0f, 1e-4f);
    // Shots still find it.
    ink::RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(restedAt + glm::vec3(0, 0, -5), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.entity, chest);
    // And the player still walks through it, as through any body that lies about.
    ink::Entity* player = MakePlayer(restedAt + glm::vec3(0, -restedAt.y + 0.05f, -2));
    auto* mover = player->GetComponent<ink::CharacterMover>();
    for (int i = 0; i < 40; ++i) {
        mover->Move(glm::vec3(0, -0.01f, 0.1f));
        world.Frame(FRAME);
    }
    EXPECT_GT(player->GetTransform().Position().z, restedAt.z + 1.5f);
}

TEST_F(RemainsTest, SinksThroughItsLastSecondAndGoesAtTheEndOfItsLife) {
    ink::Entity* dead = Make("Test/Dead", glm::vec3(0, 2, 0));
    ASSERT_TRUE(dead);
    const ink::Handle<ink::Entity> handle(dead);
    auto* remains = dead->GetComponent<Remains>();
    // Stops 0.2 s before the sinking is due to begin, to take the height the body lies at.
    Run(remains->life - Remains::SINK_TIME - 0.2f);
    EXPECT_FALSE(remains->Sinking());
    const float lyingAt = dead->GetTransform().Position().y;
    Run(0.2f + Remains::SINK_TIME / 2.0f);
    // The body must still exist here, since the next lines go through plain pointers to it.
    ASSERT_TRUE(handle);
    EXPECT_TRUE(remains->Sinking());
    // Halfway through the sinking, only a quarter of the full depth is asked for, which leaves
    // room for a slightly late start.
    EXPECT_LT(dead->GetTransform().Position().y, lyingAt - Remains::SINK_DEPTH / 4.0f);
    Run(Remains::SINK_TIME / 2.0f + 0.1f);
    EXPECT_FALSE(handle);
}

TEST_F(RemainsTest, PastTheCapTheOldestSinkFirst) {
    std::vector<Remains*> all;
    // Two more than may lie at once, so exactly the first two must be sinking at the end.
    for (size_t i = 0; i < Remains::MAX_LYING + 2; ++i) {
        ink::Entity* dead = Make("Test/Dead", glm::vec3(float(i) * 3.0f, 2, 0));
        ASSERT_TRUE(dead);
        all.push_back(dead->GetComponent<Remains>());
        // A frame between bodies gives each a different age, so which is oldest is clear.
        world.Frame(FRAME);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->Sinking(), i < 2) << "remains " << i;
    }
    // The sinking ones stop counting: the next newcomer sends down only one more.
    Make("Test/Dead", glm::vec3(-10, 2, 0));
    // No frame has run since the newcomer was made, so the cap must act as it is created. With the
    // first two no longer counted, it is one over, and the third body is now the oldest.
    EXPECT_TRUE(all[2]->Sinking());
    EXPECT_FALSE(all[3]->Sinking());
}

}  // namespace
