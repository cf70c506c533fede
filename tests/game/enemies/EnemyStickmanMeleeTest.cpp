#include <gtest/gtest.h>

#include "engine/anim/ClipAnimation.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMover.h"
#include "game/enemies/EnemyStickmanMelee.h"
#include "tests/game/enemies/CombatFixture.h"
#include "tests/game/enemies/EnemyTemplates.h"

namespace {

struct ReachCase {
    const char* name;
    float distance;
    bool attacks;
    bool hurts;
};

class EnemyStickmanMeleeTest : public CombatFixture,
                               public ::testing::WithParamInterface<ReachCase> {};

// A swing starts within 4.35 to 5.55 units (3 plus three times the figure's scale), but only a
// player within the 2 units of a strike's reach is hurt, 0.2 s into each swing.
TEST_P(EnemyStickmanMeleeTest, SwingsStartFartherOutThanTheyReach) {
    const ReachCase& c = GetParam();
    Write("Test/Brawler", BRAWLER);
    MakePlayer(glm::vec3(0, 0, c.distance));
    ink::Entity* e = Make("Test/Brawler", glm::vec3(0.0f));
    ASSERT_TRUE(e);
    auto* enemy = e->GetComponent<EnemyStickmanMelee>();
    auto* animation = e->GetComponent<ink::ClipAnimation>();
    Run(0.05f);
    EXPECT_GE(enemy->MinAttackDist(), 4.35f);
    EXPECT_LE(enemy->MinAttackDist(), 5.55f);
    EXPECT_EQ(enemy->AttackRange(), 2.0f);

    bool attacked = false;
    for (float t = 0.0f; t < 1.5f; t += FRAME) {
        world.Frame(FRAME);
        attacked = attacked || animation->IsPlaying("Attack");
    }
    EXPECT_EQ(attacked, c.attacks);
    EXPECT_EQ(GameModel::Health() < 1.0f, c.hurts);
    if (!c.attacks) {
        EXPECT_TRUE(animation->IsPlaying("Run"));
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, EnemyStickmanMeleeTest,
                         ::testing::Values(ReachCase{"WithinReach", 1.5f, true, true},
                                           ReachCase{"SwingsButMisses", 4.0f, true, false},
                                           ReachCase{"BeyondSwingDistance", 7.0f, false, false}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) {
                             return std::string(info.param.name);
                         });

class BrawlerTest : public CombatFixture {};

// Kills always add to a brawler's speed; the spawner's speed is not held to the 5.5 to 6 band
// that a brawler's own template speed is.
TEST_F(BrawlerTest, SpeedAddsTheKillsAndIsClampedOnlyWithoutSetSpeed) {
    Write("Test/Brawler", BRAWLER);
    Write("Test/WalkingBrawler", R"({"template": "Test/Brawler", "components": [
        {"type": "NavAgent", "speed": 3},
        {"type": "EnemyStickmanMelee", "_agent": "@.:NavAgent"}]})");
    MakePlayer(glm::vec3(0, 0, 60));
    struct Case {
        int kills;
        float setSpeed;  // 0: not called
        float speed;
    };
    for (const Case& c :
         {Case{0, 0.0f, 5.5f}, Case{5, 0.0f, 6.0f}, Case{0, 4.0f, 4.1f}, Case{5, 7.0f, 12.1f}}) {
        SCOPED_TRACE(std::to_string(c.kills) + " kills, SetSpeed " + std::to_string(c.setSpeed));
        GameModel::Kills = c.kills;
        ink::Entity* e = Make("Test/WalkingBrawler", glm::vec3(0.0f));
        if (c.setSpeed > 0.0f) {
            e->GetComponent<EnemyStickmanMelee>()->SetSpeed(c.setSpeed);
        }
        Run(0.1f);
        EXPECT_FLOAT_EQ(e->GetComponent<ink::NavAgent>()->Speed(), c.speed);
        world.Destroy(e);
    }
}

// The same strike, drawn from the same seed, on a player standing still and on one running
// back and forth faster than two units a second: the runner takes 30 % of it.
TEST_F(BrawlerTest, APlayerRunningFasterThanTwoUnitsASecondTakesThirtyPercentOfAStrike) {
    Write("Test/Brawler", BRAWLER);
    float taken[2] = {0.0f, 0.0f};
    for (int running = 0; running < 2; ++running) {
        GameModel::SetHealth(1.0f);
        ink::Entity* player = MakePlayer(glm::vec3(0, 0, 1.5f));
        auto* mover = player->GetComponent<ink::CharacterMover>();
        ink::Random::Seed(5);
        ink::Entity* e = Make("Test/Brawler", glm::vec3(0.0f));
        float side = 1.0f;
        ASSERT_TRUE(RunUntil(2.0f, [&] {
            if (running) {
                mover->Move(glm::vec3(side * 4.0f * FRAME, 0, 0));
                side = -side;
            }
            return GameModel::Health() < 1.0f;
        }));
        taken[running] = 1.0f - GameModel::Health();
        world.Destroy(e);
        world.Destroy(player);
        Run(FRAME);
    }
    EXPECT_GT(taken[0], 0.0f);
    EXPECT_NEAR(taken[1], 0.3f * taken[0], 1e-6f);
}

}  // namespace
