#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "game/enemies/EnemyStickman.h"
#include "game/enemies/EnemyTargeting.h"
#include "game/model/WeaponsModel.h"
#include "tests/game/enemies/CombatFixture.h"
#include "tests/game/enemies/EnemyTemplates.h"
#include "tests/support/TestNames.h"

namespace {

class EnemyStickmanTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        Write("Test/Gunman", GUNMAN);
    }
    // A gunman at the origin, facing the player along +Z.
    EnemyStickman* MakeGunman() {
        ink::Entity* e = Make("Test/Gunman", glm::vec3(0.0f));
        return e ? e->GetComponent<EnemyStickman>() : nullptr;
    }
    static ink::ClipAnimation& Legs(EnemyStickman* enemy) {
        return *enemy->GetEntity().Find("Legs")->GetComponent<ink::ClipAnimation>();
    }
    static ink::ClipAnimation& Top(EnemyStickman* enemy) {
        return *enemy->GetEntity().Find("Top")->GetComponent<ink::ClipAnimation>();
    }
};

TEST_F(EnemyStickmanTest, ChasesUntilCloseAndSeenLongEnoughThenStandsAndShoots) {
    ink::Entity* player = MakePlayer(glm::vec3(0, 0, 30));
    EnemyStickman* enemy = MakeGunman();
    ASSERT_TRUE(player && enemy);
    Run(0.1f);
    EXPECT_EQ(enemy->PlayerRadiusShoot(), 8.0f);  // not the survival scene
    EXPECT_TRUE(Legs(enemy).IsPlaying("Run"));

    // Inside the radius, but it keeps running until it has had the player in sight for 1.3 s.
    player->GetTransform().SetPosition(glm::vec3(0, 0, 5));
    Run(1.0f);
    EXPECT_TRUE(Legs(enemy).IsPlaying("Run"));
    EXPECT_FLOAT_EQ(GameModel::Health(), 1.0f);

    ASSERT_TRUE(RunUntil(0.5f, [&] { return Top(enemy).IsPlaying("ShootPistol"); }));
    EXPECT_TRUE(Legs(enemy).IsPlaying("Idle"));
    EXPECT_GE(enemy->TimeSeeingPlayer(), EnemyStickman::SIGHT_TIME_TO_STOP);
    // A pistol hurts once per shot: its damage rate times one frame.
    EXPECT_NEAR(GameModel::Health(), 1.0f - 1.1f * FRAME, 1e-5f);

    // The next shot comes when the shoot clip has run out.
    const float afterFirst = GameModel::Health();
    Run(0.45f);
    EXPECT_NEAR(GameModel::Health(), afterFirst - 1.1f * FRAME, 1e-5f);

    // Out of range again: it gives chase.
    player->GetTransform().SetPosition(glm::vec3(0, 0, 40));
    Run(0.1f);
    EXPECT_TRUE(Legs(enemy).IsPlaying("Run"));
}

TEST_F(EnemyStickmanTest, AWallInTheWayStartsTheSightTimeAgain) {
    MakePlayer(glm::vec3(0, 0, 5));
    EnemyStickman* enemy = MakeGunman();
    ASSERT_TRUE(enemy);
    Run(0.6f);
    EXPECT_TRUE(enemy->CanSeePlayer());
    EXPECT_GT(enemy->TimeSeeingPlayer(), 0.4f);

    ink::Entity* wall = world.CreateEntity("Wall");
    wall->GetTransform().SetPosition(glm::vec3(0, 1, 2.5f));
    wall->AddComponent<ink::BoxCollider>()->SetSize(glm::vec3(4, 4, 0.5f));
    Run(2 * FRAME);
    EXPECT_FALSE(enemy->CanSeePlayer());
    EXPECT_EQ(enemy->TimeSeeingPlayer(), 0.0f);

    // Behind the wall it never stops to shoot, however long it waits.
    Run(2.0f);
    EXPECT_TRUE(Legs(enemy).IsPlaying("Run"));
    EXPECT_FLOAT_EQ(GameModel::Health(), 1.0f);

    world.Destroy(wall);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return GameModel::Health() < 1.0f; }));
}

// The eyes are two units above the feet whatever the body's size, so for some sizes they sit
// just above the capsule or inside the hit box: the gunman must look past its own body.
TEST_F(EnemyStickmanTest, EveryBodySizeSeesAndShootsThePlayerInFront) {
    for (float scale : {1.0f, 1.05f, 1.1f, 1.2f, 1.225f, 1.25f, 1.4f}) {
        for (float distance : {3.0f, 7.5f}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", " + std::to_string(distance) + " m");
            GameModel::SetHealth(1.0f);
            ink::Entity* player = MakePlayer(glm::vec3(0, 0, distance));
            EnemyStickman* enemy = MakeGunman();
            ASSERT_TRUE(player && enemy);
            Run(FRAME);  // its own start-up draws a size; this one is the test's
            enemy->GetTransform().SetLocalScale(glm::vec3(scale));
            EXPECT_TRUE(RunUntil(3.0f, [&] { return GameModel::Health() < 1.0f; }));
            EXPECT_TRUE(enemy->CanSeePlayer());
            world.Destroy(player);
            world.Destroy(&enemy->GetEntity());
            Run(FRAME);
        }
    }
}

struct SpeedCase {
    float playerSpeed;
    float damageFactor;
};

class EnemyStickmanSpeedTest : public EnemyStickmanTest,
                               public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(EnemyStickmanSpeedTest, APlayerRunningFasterThanTwoUnitsASecondTakesThirtyPercent) {
    ink::Entity* player = MakePlayer(glm::vec3(0, 0, 5));
    ASSERT_TRUE(MakeGunman());
    auto* mover = player->GetComponent<ink::CharacterMover>();
    // Back and forth across the line of fire: moving at the speed, staying in place.
    float side = 1.0f;
    ASSERT_TRUE(RunUntil(3.0f, [&] {
        if (GetParam().playerSpeed > 0.0f) {
            mover->Move(glm::vec3(side * GetParam().playerSpeed * FRAME, 0, 0));
            side = -side;
        }
        return GameModel::Health() < 1.0f;
    }));
    EXPECT_NEAR(1.0f - GameModel::Health(), 1.1f * FRAME * GetParam().damageFactor, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, EnemyStickmanSpeedTest,
                         ::testing::Values(SpeedCase{0.0f, 1.0f}, SpeedCase{1.9f, 1.0f},
                                           SpeedCase{2.2f, 0.3f}, SpeedCase{6.0f, 0.3f}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                             return "Running" + ink::test::NumberName(info.param.playerSpeed) +
                                    "PerSecond";
                         });

// What a gunman takes off the player does not depend on the frame rate: a pistol shot costs one
// 60 Hz frame of its damage rate, and a machine gun (at most one hit per 0.03 s: every frame at
// 30 fps, every other frame at 60) costs about thirty of those a second.
struct FrameRateCase {
    const char* weapon;
    float fps;
};

class EnemyStickmanFrameRateTest : public EnemyStickmanTest,
                                   public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(EnemyStickmanFrameRateTest, HealthLostDoesNotDependOnTheFrameRate) {
    const std::string weapon = GetParam().weapon;
    std::string gunman = GUNMAN;
    gunman.replace(gunman.find("Pistol1"), 7, weapon);
    Write("Test/FrameRateGunman", gunman);
    GameModel::DamageToPlayerFactor = 0.2f;
    MakePlayer(glm::vec3(0, 0, 5));
    ASSERT_TRUE(Make("Test/FrameRateGunman", glm::vec3(0.0f)));
    const float dt = 1.0f / GetParam().fps;
    bool hit = false;
    for (float t = 0.0f; t < 3.0f && !hit; t += dt) {
        world.Frame(dt);
        hit = GameModel::Health() < 1.0f;
    }
    ASSERT_TRUE(hit);
    WeaponTypes type{};
    ASSERT_TRUE(TryParse(weapon, type));
    const float rate = WeaponsModel::WeaponsDamageDict.at(type);
    const float perHit = rate * 0.2f * EnemyTargeting::HIT_FRAME_TIME;
    if (weapon == "Pistol1") {
        EXPECT_NEAR(1.0f - GameModel::Health(), perHit, 1e-5f);
        return;
    }
    const float before = GameModel::Health();
    for (float t = 0.0f; t < 1.0f; t += dt) {
        world.Frame(dt);
    }
    EXPECT_NEAR((before - GameModel::Health()) / perHit, 30.0f, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, EnemyStickmanFrameRateTest,
                         ::testing::Values(FrameRateCase{"Pistol1", 30.0f},
                                           FrameRateCase{"Pistol1", 144.0f},
                                           FrameRateCase{"MachineGun", 30.0f},
                                           FrameRateCase{"MachineGun", 60.0f},
                                           FrameRateCase{"MachineGun", 144.0f}),
                         [](const ::testing::TestParamInfo<FrameRateCase>& info) {
                             return std::string(info.param.weapon) + "At" +
                                    ink::test::NumberName(info.param.fps) + "Fps";
                         });

TEST_F(EnemyStickmanTest, TheDamageFactorOfTheMatchScalesItsShots) {
    GameModel::DamageToPlayerFactor = 0.5f;
    MakePlayer(glm::vec3(0, 0, 5));
    ASSERT_TRUE(MakeGunman());
    ASSERT_TRUE(RunUntil(3.0f, [&] { return GameModel::Health() < 1.0f; }));
    EXPECT_NEAR(1.0f - GameModel::Health(), 1.1f * 0.5f * FRAME, 1e-5f);
}

// Two gunmen firing at the same player: each hit is told with the gunman that landed it, and the
// hits told add up to the health lost, so a report can say what each one took.
TEST_F(EnemyStickmanTest, EachHitIsToldWithTheGunmanThatLandedIt) {
    struct Told {
        std::map<const ink::Entity*, float> lost;
        void Hurt(const ink::Entity& by, float amount) { lost[&by] += amount; }
    } told;
    EnemyTargeting::OnPlayerHurt.Subscribe(&told, &Told::Hurt);
    MakePlayer(glm::vec3(0, 0, 5));
    EnemyStickman* left = MakeGunman();
    ink::Entity* right = Make("Test/Gunman", glm::vec3(3, 0, 0));
    ASSERT_TRUE(left && right);
    Run(4.0f);
    EnemyTargeting::OnPlayerHurt.Unsubscribe(&told, &Told::Hurt);

    ASSERT_EQ(told.lost.size(), 2u);
    EXPECT_GT(told.lost[&left->GetEntity()], 0.0f);
    EXPECT_GT(told.lost[right], 0.0f);
    EXPECT_NEAR(told.lost[&left->GetEntity()] + told.lost[right], 1.0f - GameModel::Health(),
                1e-5f);
}

TEST_F(EnemyStickmanTest, ARandomWeaponIsNeverNoneSniperOrWatergun) {
    Write("Test/RandomGunman", R"({"template": "Test/Gunman",
        "components": [{"type": "EnemyStickman", "_setRandomWeapon": true}]})");
    MakePlayer(glm::vec3(0, 0, 30));
    std::vector<EnemyStickman*> enemies;
    for (int i = 0; i < 40; ++i) {
        enemies.push_back(
            Make("Test/RandomGunman", glm::vec3(i * 3.0f, 0, 0))->GetComponent<EnemyStickman>());
    }
    Run(0.1f);
    std::set<WeaponTypes> seen;
    for (EnemyStickman* e : enemies) {
        seen.insert(e->Weapon());
    }
    for (WeaponTypes w : seen) {
        EXPECT_TRUE(w == WeaponTypes::Pistol1 || w == WeaponTypes::Pistol2 ||
                    w == WeaponTypes::MachineGun || w == WeaponTypes::Shotgun ||
                    w == WeaponTypes::Ak47 || w == WeaponTypes::Uzi)
            << ToString(w);
    }
    EXPECT_GE(seen.size(), 3u);  // a mix, not one weapon for every enemy
}

// A squad of random gunmen, as a match would deal them, then gone again.
TEST_F(EnemyStickmanTest, TheWeaponDrawFollowsTheSeedOfTheMatch) {
    Write("Test/RandomGunman", R"({"template": "Test/Gunman",
        "components": [{"type": "EnemyStickman", "_setRandomWeapon": true}]})");
    MakePlayer(glm::vec3(0, 0, 30));
    const auto deal = [&] {
        std::vector<ink::Entity*> squad;
        for (int i = 0; i < 12; ++i) {
            squad.push_back(Make("Test/RandomGunman", glm::vec3(i * 3.0f, 0, 0)));
        }
        Run(0.1f);
        std::vector<WeaponTypes> weapons;
        for (ink::Entity* e : squad) {
            weapons.push_back(e->GetComponent<EnemyStickman>()->Weapon());
            world.Destroy(e);
        }
        Run(FRAME);
        return weapons;
    };
    ink::Random::Seed(11);
    const std::vector<WeaponTypes> first = deal();
    const std::vector<WeaponTypes> next = deal();
    ink::Random::Seed(11);
    EXPECT_EQ(deal(), first) << "the same seed deals the same weapons";
    EXPECT_NE(next, first) << "the next match deals others";
}

}  // namespace

namespace {

struct InitCase {
    const char* name;
    const char* scene;
    int kills;
    bool setSpeed;
    float radiusMin;
    float radiusMax;
    float speed;
};

class EnemyStickmanInitTest : public EnemyStickmanTest,
                              public ::testing::WithParamInterface<InitCase> {};

// Survival widens the shooting radius with kills; the kill count also speeds gunmen up, within
// 3.5 to 6, unless the spawner has set their speed.
TEST_P(EnemyStickmanInitTest, RadiusAndSpeedFollowTheSceneAndTheKills) {
    const InitCase& c = GetParam();
    Write("scenes/" + std::string(c.scene), R"({"entities": []})");
    ASSERT_TRUE(world.LoadSceneNow(c.scene));
    Write("Test/AgentGunman", R"({"template": "Test/Gunman", "components": [
        {"type": "NavAgent", "speed": 3},
        {"type": "EnemyStickman", "_agent": "@.:NavAgent"}]})");
    GameModel::Kills = c.kills;
    MakePlayer(glm::vec3(0, 0, 50));
    ink::Entity* e = Make("Test/AgentGunman", glm::vec3(0.0f));
    ASSERT_TRUE(e);
    if (c.setSpeed) {
        e->GetComponent<EnemyStickman>()->SetSpeed(9.0f);
    }
    Run(0.05f);
    const auto* enemy = e->GetComponent<EnemyStickman>();
    EXPECT_GE(enemy->PlayerRadiusShoot(), c.radiusMin);
    EXPECT_LE(enemy->PlayerRadiusShoot(), c.radiusMax);
    EXPECT_FLOAT_EQ(e->GetComponent<ink::NavAgent>()->Speed(), c.speed);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, EnemyStickmanInitTest,
    ::testing::Values(InitCase{"SurvivalNoKills", "Survival", 0, false, 7, 15, 3.5f},
                      InitCase{"SurvivalTenKills", "Survival", 10, false, 27, 35, 6.0f},
                      InitCase{"SurvivalThreeKills", "Survival", 3, false, 13, 21, 6.0f},
                      InitCase{"LevelScene", "Level3", 10, false, 8, 8, 6.0f},
                      InitCase{"SpeedSetBySpawner", "Survival", 5, true, 17, 25, 9.0f}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

}  // namespace
