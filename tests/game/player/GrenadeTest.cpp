/*
 * Checks when a grenade explodes and that it does so once. Each test places boxes beside a grenade
 * that hangs still at height 1, runs short frames, and counts the explosion markers that
 * PlayerFixture registers. Contact with the Enemy tag sets it off at once, while other tags leave
 * it to its fuse of about one second.
 */
#include <gtest/gtest.h>

#include "tests/game/player/PlayerFixture.h"

namespace {

class GrenadeTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Two spheres: a solid one of 0.14 and a trigger of 0.45. Without gravity the grenade
        // stays where it was put, so the gaps to the boxes hold.
        Write("Game/Grenade", R"({"name": "Grenade", "components": [
            {"type": "Rigidbody", "mass": 1.5, "useGravity": false},
            {"type": "SphereCollider", "radius": 0.14},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.45},
            {"type": "Grenade"}]})");
    }
    // A 1 m box whose near face is `gap` from the grenade's centre.
    void Box(const char* tag, float gap) {
        Write("Test/Box", std::string(R"({"name": "Box", "tag": ")") + tag + R"(",
            "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})");
        // The box is 1 wide, so a gap of 0.3 puts its centre at x = 0.8.
        world.Instantiate("Test/Box", {gap + 0.5f, 1, 0}, glm::quat(1, 0, 0, 0));
    }
    // The handle turns false once the grenade is destroyed, so tests can ask it afterwards.
    ink::Handle<ink::Entity> Throw() {
        return ink::Handle<ink::Entity>(
            world.Instantiate("Game/Grenade", {0, 1, 0}, glm::quat(1, 0, 0, 0)));
    }
};

TEST_F(GrenadeTest, TouchingAnEnemyExplodesAtOnceAnythingElseWaitsForTheFuse) {
    struct Case {
        const char* tag;
        float stillThere;  // seconds after the throw
        float goneBy;
    };
    // At 0.02 s a frame, 0.98 s is 49 frames and 1.04 s is 52, which brackets the fuse. The Enemy
    // case gets a single frame.
    for (const Case& c : {Case{"Enemy", 0.0f, 0.02f}, Case{"EnemyHitZone", 0.98f, 1.04f},
                          Case{"Untagged", 0.98f, 1.04f}}) {
        SCOPED_TRACE(c.tag);
        Box(c.tag, 0.3f);  // inside the trigger's reach, clear of the solid sphere
        ink::Handle<ink::Entity> grenade = Throw();
        Run(c.stillThere, 0.02f);
        EXPECT_TRUE(grenade);
        EXPECT_EQ(Count("ExplosionGrenade"), 0);
        Run(c.goneBy - c.stillThere, 0.02f);
        EXPECT_FALSE(grenade);
        ASSERT_EQ(Count("ExplosionGrenade"), 1);
        for (ink::Entity* e : world.Roots()) {
            if (e->Name() == "ExplosionGrenade") {
                EXPECT_LT(glm::distance(e->GetTransform().Position(), glm::vec3(0, 1, 0)), 1e-3f);
            }
            // Clears the box and the explosion, so the next case counts from zero.
            if (e->Name() != "Floor") {
                world.Destroy(e);
            }
        }
        world.Frame(0.02f);
    }
}

TEST_F(GrenadeTest, TwoEnemiesTouchedInOneStepMakeOneExplosion) {
    Box("Enemy", 0.3f);
    Write("Test/Other", R"({"name": "Other", "tag": "Enemy",
        "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})");
    // Its near face is at x = -0.3, mirroring the first box, so both touch the trigger in the same
    // step.
    world.Instantiate("Test/Other", {-0.8f, 1, 0}, glm::quat(1, 0, 0, 0));
    Throw();
    Run(0.1f, 0.02f);
    EXPECT_EQ(Count("ExplosionGrenade"), 1);
}

}  // namespace
