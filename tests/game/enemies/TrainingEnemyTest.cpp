/*
 * Takes a practice target from sleep to its fall: something enters a trigger volume, the target
 * wakes, and damage adds up until it drops. The template puts target and volume side by side under
 * one root, and the volume refers to the target's behaviour and hit box. The order matters, since
 * the hit box is off until the volume has been entered.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/enemies/TrainingEnemy.h"
#include "tests/game/enemies/CombatFixture.h"

namespace {

class TrainingEnemyTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        Write("Test/Target", R"({
            "name": "Range",
            "children": [
                {"name": "Target", "tag": "Enemy", "components": [
                    {"type": "BoxCollider", "size": [1, 2, 0.3], "center": [0, 1, 0]},
                    {"type": "Animator", "controller": {"layers": [{"name": "Base",
                        "default": "Down", "states": [
                            {"name": "Down"}, {"name": "Start"}, {"name": "Death"}]}]}},
                    {"type": "TrainingEnemy", "_animator": "@Target:Animator",
                     "_colliderHit": "@Target:BoxCollider", "_collider": "@Target/Stand:BoxCollider"}],
                 "children": [{"name": "Stand", "components": [{"type": "BoxCollider"}]}]},
                {"name": "Activation", "position": [0, 0, -6], "components": [
                    {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
                    {"type": "TrainingEnemyActivateTrigger", "enemy": "@Target:TrainingEnemy",
                     "_colliderHit": "@Target:BoxCollider"}]}
            ]})");
    }
    // Something moving into the activation volume: any collider will do.
    void Enter(const glm::vec3& at) {
        ink::Entity* thing = world.CreateEntity("Thing");
        thing->GetTransform().SetPosition(at);
        // A kinematic body is not pulled down by gravity, so the thing stays where the test puts
        // it.
        thing->AddComponent<ink::Rigidbody>()->SetKinematic(true);
        thing->AddComponent<ink::SphereCollider>();
    }
};

TEST_F(TrainingEnemyTest, SleepsUntilItsVolumeIsEnteredThenFallsAfterMoreThanItsHealth) {
    ink::Entity* range = Make("Test/Target", glm::vec3(0.0f));
    ASSERT_TRUE(range);
    ink::Entity* target = range->Find("Target");
    auto* enemy = target->GetComponent<TrainingEnemy>();
    auto* hit = target->GetComponent<ink::BoxCollider>();
    auto* animator = target->GetComponent<ink::Animator>();
    // Handles, because the volume and the behaviour are both destroyed during the test: a handle
    // then tests false, where a plain pointer would dangle.
    const ink::Handle<ink::Entity> activation(range->Find("Activation"));
    const ink::Handle<TrainingEnemy> enemyHandle(enemy);
    Run(0.1f);
    EXPECT_FALSE(enemy->Enabled());
    EXPECT_FALSE(hit->Enabled());

    // The volume is 4 units deep around z -6, so it spans z -8 to -4. The target's hit box at z 0
    // lies outside it and cannot set it off.
    Enter(glm::vec3(0, 0, -6));
    Run(0.1f);
    EXPECT_FALSE(activation);
    EXPECT_TRUE(enemy->Enabled());
    EXPECT_TRUE(hit->Enabled());
    EXPECT_TRUE(animator->IsInState("Start"));

    // A total of 0.2 leaves the target standing; the 0.01 that follows makes 0.21 and fells it.
    enemy->GetDamage(0.2f);
    world.Frame(FRAME);
    EXPECT_TRUE(enemyHandle);
    EXPECT_TRUE(animator->IsInState("Start"));

    enemy->GetDamage(0.01f);
    world.Frame(FRAME);
    EXPECT_FALSE(enemyHandle);
    // Only the behaviour has been destroyed, so the pointers to the entity, its animator and its
    // hit box may still be used here.
    EXPECT_TRUE(animator->IsInState("Death"));
    EXPECT_FALSE(hit->Enabled());
    EXPECT_FALSE(target->Find("Stand")->ActiveSelf());
    // The model stays in its death pose; a tutorial target is no kill.
    EXPECT_TRUE(range->Find("Target"));
    EXPECT_EQ(GameModel::Kills, 0);
    EXPECT_FALSE(GameModel::EnemiesList);
}

}  // namespace
