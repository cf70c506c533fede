/*
 * Checks two rules of the enemy base class: how hits lower health and lead to death, and which
 * enemies a won game kills. A recording enemy turns its hooks into lines of text, so the order of
 * calls can be compared as plain strings. The damage test applies a row of hits, then repeats the
 * same arithmetic to predict the journal. No frame is ever run, because the hooks fire straight
 * from the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/enemies/EnemyBase.h"
#include "game/model/GameModel.h"

namespace {

// An enemy that writes down which hooks ran, in order.
class RecordingEnemy : public EnemyBase {
public:
    explicit RecordingEnemy(float health) { _health = health; }
    // Writing down the health at the time of the call shows that it was lowered before the hook
    // ran.
    void OnGetDamage() override { journal.push_back("damage " + std::to_string(_health)); }
    void OnDie() override { journal.push_back("die"); }

    std::vector<std::string> journal;
};

struct DamageCase {
    const char* name;
    float health;
    std::vector<float> hits;
    float healthAfter;
    // Counts deaths rather than telling whether it died, since one enemy can die several times.
    int dies;
};

class EnemyBaseTest : public ::testing::Test {
protected:
    // The event is static and outlives the test's world, so handlers left in it would carry over
    // into the next test.
    void TearDown() override { GameModel::OnGameWin.Clear(); }
    ink::World world;
};

class EnemyDamageRuleTest : public EnemyBaseTest,
                            public ::testing::WithParamInterface<DamageCase> {};

TEST_P(EnemyDamageRuleTest, HealthDropsThenDamageHookThenDeathBelowZero) {
    const DamageCase& c = GetParam();
    auto* enemy = world.CreateEntity("Enemy")->AddComponent<RecordingEnemy>(c.health);
    for (float hit : c.hits) {
        enemy->GetDamage(hit);
    }
    EXPECT_FLOAT_EQ(enemy->Health(), c.healthAfter);

    // Every hit runs the damage hook with the lowered health; a death follows its hook at once.
    int dies = 0;
    size_t line = 0;
    // Subtracts hit by hit, as the enemy does: adding up the hits first could round differently
    // and change the text.
    float health = c.health;
    for (float hit : c.hits) {
        health -= hit;
        ASSERT_LT(line, enemy->journal.size());
        EXPECT_EQ(enemy->journal[line++], "damage " + std::to_string(health));
        // Zero is still alive. With 0.2 health and hits of 0.3, 0.1 and 0.1 the health goes to
        // -0.1, -0.2 and -0.3, so each hit adds two lines and the journal ends with six.
        if (health < 0.0f) {
            ASSERT_LT(line, enemy->journal.size());
            EXPECT_EQ(enemy->journal[line++], "die");
            ++dies;
        }
    }
    // A line left over would mean that a hook ran once too often.
    EXPECT_EQ(line, enemy->journal.size());
    EXPECT_EQ(dies, c.dies);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, EnemyDamageRuleTest,
    ::testing::Values(
        DamageCase{"ExactlyZeroIsAlive", 1.0f, {1.0f}, 0.0f, 0},
        DamageCase{"AnyFurtherHitKills", 1.0f, {1.0f, 0.001f}, -0.001f, 1},
        DamageCase{"KillingHitStillHurtsFirst", 0.5f, {0.75f}, -0.25f, 1},
        // No guard in the base: each hit on a dead enemy dies again; the kinds handle repeats.
        DamageCase{"DeadEnemyDiesOnEveryHit", 0.2f, {0.3f, 0.1f, 0.1f}, -0.3f, 3},
        DamageCase{"NegativeAmountHeals", 0.5f, {-0.25f}, 0.75f, 0}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(EnemyBaseTest, GameWinKillsOnlyEnemiesEnabledAtThatMoment) {
    auto* awake = world.CreateEntity("Awake")->AddComponent<RecordingEnemy>(1.0f);
    auto* asleep = world.CreateEntity("Asleep")->AddComponent<RecordingEnemy>(1.0f);
    auto* gone = world.CreateEntity("Gone")->AddComponent<RecordingEnemy>(1.0f);
    // Two ways to be out of play: here the component is off, below the whole entity is inactive.
    asleep->SetEnabled(false);
    gone->GetEntity().SetActive(false);

    GameModel::OnGameWinInvoke();

    // The win goes straight to death, with no damage line before it.
    EXPECT_EQ(awake->journal, std::vector<std::string>{"die"});
    EXPECT_TRUE(asleep->journal.empty());
    EXPECT_TRUE(gone->journal.empty());

    // Waking up later ties it to the next win.
    asleep->SetEnabled(true);
    GameModel::OnGameWinInvoke();
    EXPECT_EQ(asleep->journal, std::vector<std::string>{"die"});
}

}  // namespace
