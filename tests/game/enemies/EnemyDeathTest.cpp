/*
 * Kills each kind of enemy by damage and by the won level, then checks what is left: ragdoll, kill
 * count, enemies list and dropped weapon. Every test writes the template, places a player far off
 * and runs a moment so the enemy can start. After the kill it steps one frame, by which time the
 * dead entity must be gone, so anything needed from it is read or put in a handle before that.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBase.h"
#include "game/factory/Remains.h"
#include "tests/game/enemies/CombatFixture.h"
#include "tests/game/enemies/EnemyTemplates.h"

namespace {

struct DeathCase {
    // Also the template's file name and the test's name suffix, so it may hold only characters
    // that GoogleTest accepts.
    const char* kind;
    const char* templateJson;
    const char* ragdoll;
};

class EnemyDeathTest : public CombatFixture, public ::testing::WithParamInterface<DeathCase> {
protected:
    // The template has to be written before it can be instantiated.
    ink::Entity* MakeKind(const DeathCase& c) {
        Write(std::string("Test/") + c.kind, c.templateJson);
        return Make(std::string("Test/") + c.kind, glm::vec3(0.0f));
    }
};

// A shot, a damage zone and the won level may all reach a dying enemy before its object is gone.
TEST_P(EnemyDeathTest, RepeatedDeathInOneFrameLeavesOneRagdollAndOneKill) {
    MakePlayer(glm::vec3(0, 0, 60));
    ink::Entity* enemy = MakeKind(GetParam());
    ASSERT_TRUE(enemy);
    // The raw pointer must not be used once the enemy is destroyed; the handle can still be asked
    // and then turns false.
    const ink::Handle<ink::Entity> handle(enemy);
    Run(0.1f);
    ASSERT_TRUE(InEnemiesList(enemy));

    EnemyBase* base = enemy->GetComponent<EnemyBase>();
    base->GetDamage(100.0f);
    // The base runs the death hook again for a hit on a dead enemy, so the kind itself has to keep
    // this at one ragdoll and one kill. No frame passes between the three calls, so the entity
    // still exists for each.
    base->GetDamage(100.0f);
    GameModel::OnGameWinInvoke();
    world.Frame(FRAME);

    EXPECT_EQ(CountRoots(GetParam().ragdoll), 1);
    EXPECT_EQ(GameModel::Kills, 1);
    EXPECT_FALSE(handle);
    // The list itself stays when its last enemy leaves: empty, not null.
    ASSERT_TRUE(GameModel::EnemiesList);
    EXPECT_TRUE(GameModel::EnemiesList->empty());
}

TEST_P(EnemyDeathTest, TheWonLevelKillsEveryLiveEnemy) {
    MakePlayer(glm::vec3(0, 0, 60));
    ASSERT_TRUE(MakeKind(GetParam()));
    Run(0.1f);
    GameModel::OnGameWinInvoke();
    world.Frame(FRAME);
    EXPECT_EQ(CountRoots(GetParam().ragdoll), 1);
    EXPECT_EQ(GameModel::Kills, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyDeathTest,
                         ::testing::Values(DeathCase{"Gunman", GUNMAN, "Ragdoll"},
                                           DeathCase{"Brawler", BRAWLER, "Ragdoll"},
                                           DeathCase{"Spider", SPIDER, "SpiderRagdoll"}),
                         [](const ::testing::TestParamInfo<DeathCase>& info) {
                             return std::string(info.param.kind);
                         });

TEST_F(EnemyDeathTest, ABrawlerDropsItsWeaponAndLeavesAScaledRagdollOnATimer) {
    MakePlayer(glm::vec3(0, 0, 60));
    ink::Entity* enemy = MakeKind(DeathCase{"Brawler", BRAWLER, "Ragdoll"});
    ASSERT_TRUE(enemy);
    Run(0.1f);
    // Read now, because the enemy is gone by the time the ragdoll is compared with it.
    const float scale = enemy->GetTransform().LocalScale().x;
    EXPECT_GE(scale, 0.45f);
    EXPECT_LE(scale, 0.85f);
    ink::Entity* bat = enemy->Find("Bat");
    ASSERT_TRUE(bat);
    const ink::Handle<ink::Entity> batHandle(bat);

    // An enemy at exactly zero lives on, so one unit kills only because a brawler starts with less
    // than 1.
    enemy->GetComponent<EnemyBase>()->GetDamage(1.0f);
    world.Frame(FRAME);

    // Checked before the raw pointer is used again: a bat still attached would have gone with its
    // owner.
    ASSERT_TRUE(batHandle);
    EXPECT_EQ(bat->Parent(), nullptr);
    EXPECT_TRUE(bat->GetComponent<ink::Rigidbody>());
    EXPECT_TRUE(bat->GetComponent<ink::BoxCollider>());
    const glm::vec3 before = bat->GetTransform().Position();
    Run(0.5f);
    EXPECT_LT(bat->GetTransform().Position().y, before.y);  // it falls

    ink::Entity* ragdoll = world.Find("Ragdoll");
    ASSERT_TRUE(ragdoll);
    EXPECT_FLOAT_EQ(ragdoll->GetTransform().LocalScale().y, scale);
    for (const ink::Entity* left : {ragdoll, bat}) {
        auto* remains = left->GetComponent<Remains>();
        ASSERT_TRUE(remains) << left->Name();
        // Half a second has already run, so this field keeps the full time and is not counted
        // down.
        EXPECT_EQ(remains->life, 15.0f);
    }
}

}  // namespace
