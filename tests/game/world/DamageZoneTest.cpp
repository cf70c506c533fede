#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBase.h"
#include "tests/game/enemies/CombatFixture.h"
#include "tests/support/TestNames.h"

namespace {

class DamageZoneTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // A kinematic "Enemy" body: the zones see it by tag, and a moving side makes the pair.
        Write("Test/Dummy", R"({"name": "Dummy", "tag": "Enemy", "components": [
            {"type": "Rigidbody", "isKinematic": true},
            {"type": "CapsuleCollider", "center": [0, 1, 0]},
            {"type": "EnemyBase", "_health": 100}]})");
    }
    // Puts the given component behind a trigger box that spans -5 to 5 in x and z and 0 to 4 in y.
    // Bodies at x = 1 and x = -1 are thus inside from the start.
    ink::Entity* MakeZone(const std::string& components) {
        Write("Test/Zone", R"({"name": "Zone", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 10], "center": [0, 2, 0]},
            )" + components + "]}");
        return Make("Test/Zone", glm::vec3(0.0f));
    }
    float EnemyHealth(ink::Entity* e) { return e->GetComponent<EnemyBase>()->Health(); }
};

struct DelayCase {
    float delay;
    float seconds;
    // Whole fixed steps of contact that hurt the player by then.
    int playerSteps;
};

class DamageZoneDelayTest : public DamageZoneTest,
                            public ::testing::WithParamInterface<DelayCase> {};

// A zone spares the player until it has existed longer than its delay; enemies lose health from
// the first step.
TEST_P(DamageZoneDelayTest, ThePlayerIsSparedForTheDelayEnemiesAreNot) {
    const DelayCase& c = GetParam();
    ASSERT_TRUE(MakeZone(R"({"type": "GameHealthDecreaseTrigger", "_delayPlayerDamage": )" +
                         std::to_string(c.delay) +
                         R"(, "_damageAmountToPlayer": 0.25, "_damageAmountToEnemy": 2})"));
    // Both bodies come after the zone, whose age is what the delay is measured against.
    MakePlayer(glm::vec3(1, 0, 0));
    ink::Entity* enemy = Make("Test/Dummy", glm::vec3(-1, 0, 0));
    Run(c.seconds);

    // The enemy's loss follows the whole run: 3 seconds at 2 per second leave 94, whatever the
    // player's delay.
    const float steps = c.seconds / ink::World::FIXED_STEP;
    EXPECT_NEAR(EnemyHealth(enemy), 100.0f - 2.0f * ink::World::FIXED_STEP * steps,
                2.0f * ink::World::FIXED_STEP * 1.01f);
    // At 50 steps a second, a delay of 2 in a run of 3 seconds leaves 50 hurting steps: 1 - 0.25 *
    // 0.02 * 50 = 0.75. The tolerance is one step plus one percent for rounding.
    EXPECT_NEAR(GameModel::Health(), 1.0f - 0.25f * ink::World::FIXED_STEP * c.playerSteps,
                0.25f * ink::World::FIXED_STEP * 1.01f);
}

// One run ends just before the delay is over, one goes a second beyond it, and one has no delay at
// all.
INSTANTIATE_TEST_SUITE_P(Delays, DamageZoneDelayTest,
                         ::testing::Values(DelayCase{2.0f, 1.9f, 0}, DelayCase{2.0f, 3.0f, 50},
                                           DelayCase{0.0f, 1.0f, 50}),
                         [](const ::testing::TestParamInfo<DelayCase>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so the decimal numbers are converted first.
                             return "Delay" + ink::test::NumberName(info.param.delay) + "s_After" +
                                    ink::test::NumberName(info.param.seconds) + "s";
                         });

// The delay is a strict bound: a zone whose clock stands exactly at its delay still spares the
// player, and hurts from the first step after its clock has passed it.
TEST_F(DamageZoneTest, AZoneAtItsDelayExactlyStillSparesThePlayer) {
    struct Case {
        float timer, delay;
        bool hurtAtOnce;
    };
    for (const Case& c :
         {Case{0.0f, 0.0f, false}, Case{2.0f, 2.0f, false}, Case{2.01f, 2.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << ", delay " << c.delay);
        GameModel::SetHealth(1.0f);
        ink::Entity* zone = MakeZone(R"({"type": "GameHealthDecreaseTrigger", "_timer": )" +
                                     std::to_string(c.timer) + R"(, "_delayPlayerDamage": )" +
                                     std::to_string(c.delay) + "}");
        ink::Entity* player = MakePlayer(glm::vec3(1, 0, 0));
        // One fixed step a frame: the first meets the zone's clock before its frame moves it on.
        world.Frame(ink::World::FIXED_STEP);
        EXPECT_EQ(GameModel::Health() < 1.0f, c.hurtAtOnce);
        world.Frame(ink::World::FIXED_STEP);
        EXPECT_LT(GameModel::Health(), 1.0f);
        world.Destroy(zone);
        world.Destroy(player);
        world.Frame(FRAME);
    }
}

TEST_F(DamageZoneTest, EachZoneHurtsOnlyWhatItIsFor) {
    struct Case {
        const char* zone;
        bool hurtsPlayer;
        bool hurtsEnemy;
    };
    for (const Case& c :
         {Case{R"({"type": "GameEnemyHealthDecreaseTrigger", "_amount": 3})", false, true},
          Case{R"({"type": "GamePlayerHealthDecreaseTrigger"})", true, false}}) {
        SCOPED_TRACE(c.zone);
        // Health outlives the objects, so the second case would otherwise start with what the
        // first one left.
        GameModel::SetHealth(1.0f);
        ink::Entity* zone = MakeZone(c.zone);
        ink::Entity* player = MakePlayer(glm::vec3(1, 0, 0));
        ink::Entity* enemy = Make("Test/Dummy", glm::vec3(-1, 0, 0));
        Run(0.5f);
        EXPECT_EQ(GameModel::Health() < 1.0f, c.hurtsPlayer);
        EXPECT_EQ(EnemyHealth(enemy) < 100.0f, c.hurtsEnemy);
        if (c.hurtsEnemy) {
            // Three per second for half a second leaves 98.5, give or take one step.
            EXPECT_NEAR(EnemyHealth(enemy), 100.0f - 3.0f * 0.5f, 3.0f * 0.02f * 1.01f);
        }
        world.Destroy(zone);
        world.Destroy(player);
        world.Destroy(enemy);
        // Runs a frame after the removals, so that the next case does not meet this one's zone and
        // bodies.
        world.Frame(FRAME);
    }
}

TEST_F(DamageZoneTest, APlayerWithFullHealthIsDrainedInAboutOneSecond) {
    GameModel::GodMode = false;
    ASSERT_TRUE(MakeZone(R"({"type": "GamePlayerHealthDecreaseTrigger"})"));
    // A handle can be asked whether its entity still exists; a raw pointer would dangle once the
    // player is destroyed.
    const ink::Handle<ink::Entity> player(MakePlayer(glm::vec3(0.0f)));
    // Health above zero at 0.9 seconds and below zero at 1.1 brackets the drain at roughly 0.9 to
    // 1.1 of full health per second.
    Run(0.9f);
    EXPECT_GT(GameModel::Health(), 0.0f);
    Run(0.2f);
    EXPECT_LT(GameModel::Health(), 0.0f);
    // The next hit below zero is the player's death.
    Run(0.1f);
    EXPECT_FALSE(player);
}

TEST_F(DamageZoneTest, OtherTagsAreIgnored) {
    ASSERT_TRUE(MakeZone(R"({"type": "GameHealthDecreaseTrigger"})"));
    Write("Test/HitZone", R"({"name": "HitZone", "tag": "EnemyHitZone", "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider"},
        {"type": "EnemyBase", "_health": 1}]})");
    // It has a moving body and an EnemyBase and overlaps the zone, so the tag is what must keep it
    // from being hurt.
    ink::Entity* hitZone = Make("Test/HitZone", glm::vec3(0.0f));
    Run(0.5f);
    EXPECT_EQ(hitZone->GetComponent<EnemyBase>()->Health(), 1.0f);
}

}  // namespace
