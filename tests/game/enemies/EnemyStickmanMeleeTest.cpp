#include <gtest/gtest.h>

#include "engine/anim/ClipAnimation.h"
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

}  // namespace
