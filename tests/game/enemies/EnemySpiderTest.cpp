/*
 * Follows a spider from seeing the player to stopping, throwing lava balls and walking after the
 * player again, and checks its health limit. One test calls the throw directly to measure the
 * ball's speed; the others let the spider act by itself and watch its clips and the root entities.
 * The timings build on the clip lengths that the base fixture writes, so changing those shifts the
 * expected moments here.
 */
#include <gtest/gtest.h>

#include "engine/anim/ClipAnimation.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemySpider.h"
#include "tests/game/enemies/CombatFixture.h"
#include "tests/game/enemies/EnemyTemplates.h"
#include "tests/support/TestNames.h"

namespace {

struct ThrowCase {
    float distance;
    // The push expected at this distance, not an input to the spider.
    float force;
};

class EnemySpiderTest : public CombatFixture, public ::testing::WithParamInterface<ThrowCase> {
protected:
    // Must equal the mass in the LavaBall template below, or the expected speed is wrong.
    static constexpr float BALL_MASS = 2.0f;

    void SetUp() override {
        CombatFixture::SetUp();
        Write("Test/Spider", SPIDER);
        // Without gravity, and as a trigger that bumps into nothing, the ball gets its speed from
        // the push alone.
        Write("Game/LavaBall", R"({"name": "LavaBall", "components": [
            {"type": "Rigidbody", "mass": 2, "useGravity": false},
            {"type": "SphereCollider", "radius": 0.2, "isTrigger": true}]})");
    }
};

TEST_P(EnemySpiderTest, ThrowsHarderAtAFarPlayer) {
    MakePlayer(glm::vec3(0, 0, GetParam().distance));
    ink::Entity* e = Make("Test/Spider", glm::vec3(0.0f));
    ASSERT_TRUE(e);
    auto* spider = e->GetComponent<EnemySpider>();
    Run(0.05f);
    // No ball may exist yet, so the one found next must come from the direct call.
    ASSERT_EQ(world.Find("LavaBall"), nullptr);

    spider->CreateLavaBall();
    ink::Entity* ball = world.Find("LavaBall");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->Parent(), nullptr);
    const ink::Entity* mouth = e->Find("Mouth");
    // Compared before any frame runs, while the ball has not yet moved.
    EXPECT_NEAR(glm::distance(ball->GetTransform().Position(), mouth->GetTransform().Position()),
                0.0f, 1e-4f);

    // The push acts over one fixed step along the spider's facing (+Z here).
    Run(0.05f);
    const glm::vec3 v = ball->GetComponent<ink::Rigidbody>()->Velocity();
    // Speed is force times step over mass: 1000 gives 500 times the fixed step, 300 gives 150
    // times.
    EXPECT_NEAR(v.z, GetParam().force * ink::World::FIXED_STEP / BALL_MASS, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
}

// The rows at 10.5 and 10 pin the limit: a player exactly ten units away still gets the weaker
// throw.
INSTANTIATE_TEST_SUITE_P(Distances, EnemySpiderTest,
                         ::testing::Values(ThrowCase{15.0f, 1000.0f}, ThrowCase{10.5f, 1000.0f},
                                           ThrowCase{10.0f, 300.0f}, ThrowCase{5.0f, 300.0f}),
                         [](const ::testing::TestParamInfo<ThrowCase>& info) {
                             return "At" + ink::test::NumberName(info.param.distance) + "m";
                         });

TEST_F(EnemySpiderTest, StopsWithinItsThrowingDistanceAndThrowsWhileItSeesThePlayer) {
    // Eleven units is below the smallest possible throwing distance of 12, so the player is in
    // reach whatever the spider's distance turns out to be.
    MakePlayer(glm::vec3(0, 0, 11));
    ink::Entity* e = Make("Test/Spider", glm::vec3(0.0f));
    auto* spider = e->GetComponent<EnemySpider>();
    Run(0.05f);
    EXPECT_GE(spider->PlayerRadiusShoot(), 12.0f);
    EXPECT_LE(spider->PlayerRadiusShoot(), 20.0f);

    // 1.3 s of sight inside its distance, then Idle, then the first throw.
    Run(1.2f);
    EXPECT_EQ(world.Find("LavaBall"), nullptr);
    ASSERT_TRUE(RunUntil(0.5f, [&] { return world.Find("LavaBall") != nullptr; }));

    // One ball per throw clip: about 0.6 s more gives one more.
    Run(0.65f);
    int balls = 0;
    for (ink::Entity* root : world.Roots()) {
        balls += root->Name() == "LavaBall";
    }
    EXPECT_EQ(balls, 2);
}

// Throwing at a player who then runs out of reach: once the throw clip has ended it walks
// after the player again and throws no more.
TEST_F(EnemySpiderTest, FollowsAgainOnceThePlayerIsBeyondItsDistance) {
    ink::Entity* player = MakePlayer(glm::vec3(0, 0, 11));
    ink::Entity* e = Make("Test/Spider", glm::vec3(0.0f));
    auto* animation = e->GetComponent<ink::ClipAnimation>();
    ASSERT_TRUE(RunUntil(2.0f, [&] { return animation->IsPlaying("Shoot"); }));

    // Forty units is beyond the largest throwing distance of 20.
    player->GetTransform().SetPosition(glm::vec3(0, 0, 40));
    Run(0.1f);
    EXPECT_TRUE(animation->IsPlaying("Shoot")) << "the throw under way is finished first";
    ASSERT_TRUE(RunUntil(0.7f, [&] { return animation->IsPlaying("Walk"); }));
    // Counted only once it walks, so a ball from the last throw is already included.
    const int balls = CountRoots("LavaBall");
    // Longer than a whole throw clip, so another throw would show in the count.
    Run(1.0f);
    EXPECT_TRUE(animation->IsPlaying("Walk"));
    EXPECT_EQ(CountRoots("LavaBall"), balls);
}

TEST_F(EnemySpiderTest, SurvivesUntilMoreThanThreeUnitsOfDamage) {
    MakePlayer(glm::vec3(0, 0, 40));
    ink::Entity* e = Make("Test/Spider", glm::vec3(0.0f));
    auto* spider = e->GetComponent<EnemySpider>();
    Run(0.05f);
    // Brings the health to exactly zero, which is still alive; the next 0.01 takes it below and
    // kills.
    spider->GetDamage(3.0f);
    world.Frame(FRAME);
    EXPECT_EQ(GameModel::Kills, 0);
    EXPECT_EQ(spider->Health(), 0.0f);
    spider->GetDamage(0.01f);
    world.Frame(FRAME);
    EXPECT_EQ(GameModel::Kills, 1);
}

}  // namespace
