#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Random.h"
#include "engine/input/BoundControls.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/JoystickMover.h"
#include "game/model/PlayerOptions.h"
#include "game/stickman/StickmanWeaponsView.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class StickmanControllerTest : public PlayerFixture {
protected:
    // Ends a case of a table: the next one makes its own player and enemy.
    void ClearAllButTheFloor(float frame) {
        for (ink::Entity* e : world.Roots()) {
            if (e->Name() != "Floor") {
                world.Destroy(e);
            }
        }
        world.Frame(frame);
    }
};

struct TickCase {
    int fps;
    int framesPerTick;
};

// A tick needs more than 0.03 s since the last one: every frame at 30 fps, every second frame
// at 60, every fourth at 120. Each tick takes the weapon's rate times that frame's time.
TEST_F(StickmanControllerTest, FireTicksAtMostEvery30MsAndDamageIsRateTimesFrameTime) {
    for (const TickCase& c : {TickCase{30, 1}, TickCase{60, 2}, TickCase{120, 4}}) {
        SCOPED_TRACE(c.fps);
        const float frame = 1.0f / float(c.fps);
        MakePlayer();
        CountingEnemy* enemy = MakeEnemy(6.0f);
        Arm(WeaponTypes::Ak47);
        Press("Fire1");
        const int frames = 12 * c.framesPerTick;
        for (int i = 0; i < frames; ++i) {
            const int before = enemy->Count("damage");
            world.Frame(frame);
            const int ticked = enemy->Count("damage") - before;
            EXPECT_EQ(ticked, i % c.framesPerTick == 0 ? 1 : 0) << "frame " << i;
        }
        const float rate = WeaponsModel::WeaponsDamageDict.at(WeaponTypes::Ak47);
        EXPECT_NEAR(enemy->Health(), 100.0f - 12 * rate * frame, 1e-4f);
        EXPECT_EQ(Count("BloodImpact"), 12);  // the enemy bleeds: one blood impact per tick
        Release("Fire1");
        world.Frame(frame);
        ClearAllButTheFloor(frame);
    }
}

// AUTO-FIRE (off by default): the gun fires by itself while an enemy is in front and stops when
// none is; a player's own press is theirs to release.
TEST_F(StickmanControllerTest, AutoFireShootsOnlyWhileAnEnemyIsInFront) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        const float frame = 1.0f / 60.0f;
        PlayerOptions::Set(PlayerOptions::Option::AutoFire, on ? 1.0f : 0.0f);
        MakePlayer();
        CountingEnemy* enemy = MakeEnemy(6.0f);
        Arm(WeaponTypes::Ak47);
        world.Frame(frame);
        world.Frame(frame);
        EXPECT_EQ(player->IsShooting(), on);
        EXPECT_EQ(enemy->Count("damage") > 0, on);
        enemy->SetEnabled(false);  // out of the aim
        world.Frame(frame);
        EXPECT_FALSE(player->IsShooting());

        Press("Fire1");  // the player's own fire holds with nobody in front
        world.Frame(frame);
        EXPECT_TRUE(player->IsShooting());
        Release("Fire1");
        world.Frame(frame);
        EXPECT_FALSE(player->IsShooting());
        ClearAllButTheFloor(frame);
    }
    PlayerOptions::Set(PlayerOptions::Option::AutoFire, 0.0f);
}

TEST_F(StickmanControllerTest, AKillingTickCallsOnGetDamageThenOnDie) {
    MakePlayer();
    CountingEnemy* enemy = MakeEnemy(4.0f, "Enemy", 0.01f);
    Arm(WeaponTypes::Ak47);
    Press("Fire1");
    world.Frame(1.0f / 30.0f);
    EXPECT_EQ(enemy->journal, (std::vector<std::string>{"damage", "die"}));
}

struct TargetCase {
    const char* what;
    const char* hitTag;  // tag of the collider the rays meet
    bool onChild;        // that collider sits on a child of the enemy's object
    bool enemyEnabled;
    bool damaged;
};

TEST_F(StickmanControllerTest, EnemyInFrontTakesHitZonesAndSkipsDisabledEnemies) {
    for (const TargetCase& c : {TargetCase{"main collider", "Enemy", false, true, true},
                                TargetCase{"hit zone on a child", "EnemyHitZone", true, true, true},
                                TargetCase{"disabled enemy", "Enemy", false, false, false},
                                TargetCase{"untagged child", "Untagged", true, true, false}}) {
        SCOPED_TRACE(c.what);
        Write("Test/Target", std::string(R"({"name": "Target", "tag": ")") +
                                 (c.onChild ? "Enemy" : c.hitTag) + R"(",
          "position": [0, 0, 5],
          "components": [
            {"type": "BoxCollider", "size": [0.2, 0.2, 0.2], "center": [3, 0.5, 0],
             "enabled": )" + (c.onChild ? "true" : "false") +
                                 R"(},
            {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0],
             "enabled": )" + (c.onChild ? "false" : "true") +
                                 R"(},
            {"type": "CountingEnemy", "enabled": )" +
                                 (c.enemyEnabled ? "true" : "false") + R"(}],
          "children": [{"name": "Head", "tag": ")" +
                                 c.hitTag + R"(", "position": [0, 1.6, 0],
            "components": [{"type": "BoxCollider", "size": [0.6, 1, 0.6],
                            "enabled": )" +
                                 (c.onChild ? "true" : "false") + R"(}]}]})");
        ink::Entity* player = MakePlayer();
        ink::Entity* target = world.Instantiate("Test/Target");
        ASSERT_TRUE(target) << loader.LastError()->Text();
        world.Frame(FRAME);
        Arm(WeaponTypes::Ak47);
        EXPECT_EQ(this->player->EnemyInFront() != nullptr, c.damaged);
        Press("Fire1");
        Run(0.2f);
        EXPECT_EQ(target->GetComponent<CountingEnemy>()->Count("damage") > 0, c.damaged);
        Release("Fire1");
        world.Destroy(player);
        world.Destroy(target);
        world.Frame(FRAME);
    }
}

TEST_F(StickmanControllerTest, TheRaysFanFromNineBelowToSevenAbove) {
    MakePlayer();
    CountingEnemy* enemy = MakeEnemy(5.0f);
    Arm(WeaponTypes::Ak47);
    struct Height {
        float y;
        bool found;
    };
    // The enemy's box spans y .. y + 2 above its origin.
    for (const Height& h :
         {Height{-9.5f, true}, Height{5.5f, true}, Height{7.5f, false}, Height{-12.0f, false}}) {
        enemy->GetTransform().SetPosition({0, h.y, 5});
        Run(0.06f);  // static colliders take their entity's pose at the next fixed step
        EXPECT_EQ(player->EnemyInFront() == enemy, h.found) << h.y;
    }
}

TEST_F(StickmanControllerTest, AMissLeavesABulletImpactTurnedBackUnlessTheWallShowsNone) {
    Write("physics", R"({"layers": {"NoImpacts": 10}})");
    for (const std::string layer : {"Default", "NoImpacts"}) {
        SCOPED_TRACE(layer);
        Write("Test/Wall", R"({"name": "Wall", "layer": ")" + layer +
                               R"(", "position": [0, 0, 8],
          "components": [{"type": "BoxCollider", "size": [10, 40, 1]}]})");
        ink::Entity* wall = world.Instantiate("Test/Wall");
        ink::Entity* p = MakePlayer();
        Arm(WeaponTypes::Ak47);
        Press("Fire1");
        world.Frame(1.0f / 30.0f);
        Release("Fire1");
        world.Frame(1.0f / 30.0f);
        if (layer == "Default") {
            ASSERT_EQ(Count("BulletImpact"), 1);
            for (ink::Entity* e : world.Roots()) {
                if (e->Name() == "BulletImpact") {
                    EXPECT_NEAR(e->GetTransform().Position().z, 7.5f, 1e-3f);
                    // It faces back at the shooter, who looks along +Z.
                    EXPECT_NEAR(e->GetTransform().Forward().z, -1.0f, 1e-4f);
                    world.Destroy(e);
                }
            }
        } else {
            EXPECT_EQ(Count("BulletImpact"), 0);
        }
        world.Destroy(wall);
        world.Destroy(p);
        world.Frame(FRAME);
    }
}

// Every weapon a spawner hands out, from whatever the last one left: picking it up fills the
// ammunition its catalogue row gives, and a short burst at an enemy takes its row's damage per
// second of hitting and spends ammunition at the one firing rate, except from a pistol, which is
// never drained.
TEST_F(StickmanControllerTest, APickedUpWeaponFillsItsAmmunitionAndABurstSpendsAsItsRowSays) {
    for (WeaponTypes weapon : ALL_WEAPON_TYPES) {
        if (weapon == WeaponTypes::None || weapon == WeaponTypes::Sniper) {
            continue;  // never handed out
        }
        SCOPED_TRACE(ToString(weapon));
        MakePlayer();
        CountingEnemy* enemy = MakeEnemy(6.0f);
        GameModel::Ammo = 3.5f;
        Arm(weapon);
        const float full = float(WeaponsModel::WeaponsMaxAmmoDict.at(weapon));
        EXPECT_EQ(GameModel::Ammo, full);

        Press("Fire1");
        Run(0.1f);
        EXPECT_EQ(GameModel::ActiveWeapon, weapon);
        const bool pistol = weapon == WeaponTypes::Pistol1 || weapon == WeaponTypes::Pistol2;
        EXPECT_NEAR(GameModel::Ammo, pistol ? full : full - 60.0f * 0.1f, 1e-3f);
        const int ticks = enemy->Count("damage");
        EXPECT_GE(ticks, 3);
        EXPECT_NEAR(enemy->Health(),
                    100.0f - float(ticks) * WeaponsModel::WeaponsDamageDict.at(weapon) * FRAME,
                    1e-4f);

        Release("Fire1");
        world.Frame(FRAME);
        ClearAllButTheFloor(FRAME);
    }
}

TEST_F(StickmanControllerTest, AmmunitionRunsOutAfterFiveSecondsOfAk47AndThePistolTakesOver) {
    Write("Test/Hud",
          R"({"name": "Hud", "components": [{"type": "GameUIView", "_ammoBar": "@Bar:Slider"}],
        "children": [{"name": "Bar", "components": [{"type": "Slider"}]}]})");
    ink::Entity* hud = world.Instantiate("Test/Hud");
    ASSERT_TRUE(hud) << loader.LastError()->Text();
    MakePlayer();
    Write("Test/PlayerWithHud", R"({"template": "Test/Player", "components": [
        {"type": "StickmanController", "_gameView": "@/Hud:GameUIView"}]})");
    world.Destroy(&player->GetEntity());
    ink::Entity* e = world.Instantiate("Test/PlayerWithHud");
    ASSERT_TRUE(e) << loader.LastError()->Text();
    player = e->GetComponent<StickmanController>();
    world.Frame(FRAME);
    Arm(WeaponTypes::Ak47);
    EXPECT_TRUE(hud->Find("Bar")->ActiveSelf());
    EXPECT_EQ(GameModel::Ammo, 300.0f);
    Press("Fire1");
    Run(4.9f, 0.02f);
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Ak47);
    EXPECT_NEAR(GameModel::Ammo, 300.0f - 60.0f * 4.9f, 0.05f);
    Run(0.2f, 0.02f);
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Pistol1);
    EXPECT_LT(GameModel::Ammo, 0.0f);
    EXPECT_TRUE(player->IsShooting());  // still held, now with the pistol
    EXPECT_TRUE(e->Find("Weapons/Pistol1/Model")->ActiveSelf());
    EXPECT_FALSE(e->Find("Weapons/Ak47/Model")->ActiveSelf());
    EXPECT_TRUE(e->Find("Arms/ArmsPistol/Pose")->ActiveSelf());
    EXPECT_FALSE(hud->Find("Bar")->ActiveSelf());

    // The pistol is never drained.
    const float left = GameModel::Ammo;
    Run(1.0f, 0.02f);
    EXPECT_EQ(GameModel::Ammo, left);
}

TEST_F(StickmanControllerTest, SingleShotWeaponsStopAfterTwoTenthsEvenWhileHeld) {
    MakePlayer();
    CountingEnemy* enemy = MakeEnemy(5.0f);
    Arm(WeaponTypes::Pistol1);
    Press("Fire1");
    Run(0.18f, 1.0f / 30.0f);
    EXPECT_TRUE(player->IsShooting());
    Run(0.1f, 1.0f / 30.0f);
    EXPECT_FALSE(player->IsShooting());
    const int ticks = enemy->Count("damage");
    EXPECT_GE(ticks, 6);
    EXPECT_LE(ticks, 7);
    EXPECT_EQ(Count("Pistol"), 1);  // one shot sound for the press
    Run(0.5f, 1.0f / 30.0f);
    EXPECT_EQ(enemy->Count("damage"), ticks);

    Release("Fire1");
    world.Frame(1.0f / 30.0f);
    Press("Fire1");
    Run(0.1f, 1.0f / 30.0f);
    EXPECT_TRUE(player->IsShooting());
    EXPECT_GT(enemy->Count("damage"), ticks);
}

TEST_F(StickmanControllerTest, FiringWithoutAWeaponDoesNothing) {
    ink::Entity* e = MakePlayer();
    CountingEnemy* enemy = MakeEnemy(5.0f);
    player->ShootShart();
    Press("Fire1");
    Run(0.2f);
    EXPECT_FALSE(player->IsShooting());
    EXPECT_EQ(enemy->Count("damage"), 0);
    EXPECT_EQ(Count("Pistol"), 0);
    EXPECT_TRUE(e->Find("Arms/ArmsNoWeapon/Pose")->ActiveSelf());
    // No shooting clip, no hit effect on the enemy or beside it.
    const ink::ClipAnimation& top = *e->Find("Top")->GetComponent<ink::ClipAnimation>();
    for (const char* clip : {"ShootPistol", "ShootRifle", "ShootMachineGun"}) {
        EXPECT_FALSE(top.IsPlaying(clip)) << clip;
    }
    EXPECT_EQ(Count("BloodImpact") + Count("BulletImpact"), 0);
}

// The clip rules of the legs and the upper body, one stick position a row, standing on the
// floor with the walker steering: running follows the stick (its speed too), turning on the
// spot and standing show idle.
TEST_F(StickmanControllerTest, TheStickChoosesRunOrIdleAndSetsTheRunSpeed) {
    ink::Entity* e = MakePlayer();
    e->AddComponent<ink::JoystickMover>();
    const ink::ClipAnimation& legs = *e->Find("Legs")->GetComponent<ink::ClipAnimation>();
    const ink::ClipAnimation& top = *e->Find("Top")->GetComponent<ink::ClipAnimation>();
    struct Case {
        float vertical, horizontal;
        const char* clip;  // on both the legs and the upper body
        float runSpeed;
    };
    const Case cases[] = {
        {0.0f, 0.0f, "Idle", 0.0f}, {1.0f, 0.0f, "Run", 1.0f},     {-0.5f, 0.0f, "Run", 0.5f},
        {0.0f, 1.0f, "Idle", 0.0f}, {0.05f, -1.0f, "Idle", 0.05f}, {0.5f, 1.0f, "Run", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stick " + std::to_string(c.vertical) + ", " + std::to_string(c.horizontal));
        keys.next.SetAxis("Vertical", c.vertical);
        keys.next.SetAxis("Horizontal", c.horizontal);
        Run(0.3f);
        ASSERT_TRUE(player->cc->IsGrounded());
        EXPECT_TRUE(legs.IsPlaying(c.clip));
        EXPECT_TRUE(top.IsPlaying(c.clip));
        EXPECT_FLOAT_EQ(legs.GetState("Run")->speed, c.runSpeed);
        EXPECT_FLOAT_EQ(top.GetState("Run")->speed, c.runSpeed);
    }
}

// A held machine gun plays its shooting clip over and over while the player stands; running,
// the clip is not started again once it has run out, and the upper body shows no run either.
TEST_F(StickmanControllerTest, TheShootingClipRepeatsOnlyWhileStanding) {
    ink::Entity* e = MakePlayer();
    e->AddComponent<ink::JoystickMover>();
    const ink::ClipAnimation& top = *e->Find("Top")->GetComponent<ink::ClipAnimation>();
    Arm(WeaponTypes::Ak47);
    GameModel::Ammo = 300.0f;
    Run(0.2f);
    Press("Fire1");
    int starts = 0;
    float lastTime = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {  // 1 s, the 0.3 s clip three times over
        world.Frame(FRAME);
        const float time = top.GetState("ShootMachineGun")->time;
        starts += top.IsPlaying("ShootMachineGun") && time < lastTime;
        lastTime = time;
    }
    EXPECT_GE(starts, 2) << "started again each time it ran out";

    keys.next.SetAxis("Vertical", 1.0f);
    Run(0.5f);
    EXPECT_TRUE(player->IsShooting());
    EXPECT_FALSE(top.IsPlaying("ShootMachineGun"));
    EXPECT_FALSE(top.IsPlaying("Run"));
    keys.next.SetAxis("Vertical", 0.0f);
    Run(0.5f);
    EXPECT_TRUE(top.IsPlaying("ShootMachineGun")) << "standing again, it shoots on";
}

TEST_F(StickmanControllerTest, ThePlayerDiesOnTheFirstHitTakenWhileAlreadyBelowZero) {
    int gameOvers = 0;
    struct Listener {
        int* count;
        void Over() { ++*count; }
    } listener{&gameOvers};
    GameModel::OnGameOver.Subscribe(&listener, &Listener::Over);
    ink::Entity* e = MakePlayer();
    ink::Handle<ink::Entity> handle(e);
    GameModel::SetHealth(0.05f);
    GameModel::SetHealth(-0.1f);  // the hit that takes it below zero
    world.Frame(FRAME);
    EXPECT_TRUE(handle);
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(gameOvers, 0);

    GameModel::SetHealth(-0.2f);
    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(Count("Ragdoll"), 1);
    GameModel::SetHealth(-0.3f);  // a dead player ignores further damage
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(Count("Ragdoll"), 1);
    world.Frame(FRAME);
    EXPECT_FALSE(handle);
    GameModel::OnGameOver.Unsubscribe(&listener, &Listener::Over);
}

TEST_F(StickmanControllerTest, GodModeKeepsThePlayerAlive) {
    GameModel::GodMode = true;
    MakePlayer();
    GameModel::SetHealth(-0.5f);
    GameModel::SetHealth(-1.0f);
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(Count("Ragdoll"), 0);
}

TEST_F(StickmanControllerTest, AGrenadeIsThrownAheadOnlyWhileSomeAreLeft) {
    Write("Game/Grenade", R"({"name": "Grenade", "components": [
        {"type": "Rigidbody", "mass": 1.5, "useGravity": false},
        {"type": "SphereCollider", "radius": 0.14}]})");
    int announced = 0;
    struct Listener {
        int* count;
        void Changed() { ++*count; }
    } listener{&announced};
    GameModel::OnGrenadeCountChanged.Subscribe(&listener, &Listener::Changed);
    ink::Entity* e = MakePlayer({1, 0.05f, 2});
    e->GetTransform().SetEulerAngles({0, 90, 0});  // facing +X

    player->OnButtonThrowGrenade();
    EXPECT_EQ(Count("Grenade"), 0);
    EXPECT_EQ(announced, 0);

    GameModel::GrenadeCount = 2;
    player->OnButtonThrowGrenade();
    EXPECT_EQ(GameModel::GrenadeCount, 1);
    EXPECT_EQ(announced, 1);
    ink::Entity* grenade = nullptr;
    for (ink::Entity* r : world.Roots()) {
        if (r->Name() == "Grenade") {
            grenade = r;
        }
    }
    ASSERT_TRUE(grenade);
    EXPECT_LT(glm::distance(grenade->GetTransform().Position(), glm::vec3(3, 0.35f, 2)), 1e-4f);
    EXPECT_NEAR(grenade->GetTransform().Forward().x, 1.0f, 1e-4f);
    world.Frame(0.02f);
    // 1000 along its forward for one 0.02 s step on 1.5 kg.
    const glm::vec3 v = grenade->GetComponent<ink::Rigidbody>()->Velocity();
    EXPECT_NEAR(v.x, 1000.0f * 0.02f / 1.5f, 0.2f);
    GameModel::OnGrenadeCountChanged.Unsubscribe(&listener, &Listener::Changed);
}

// G throws a grenade through its binding, as the keyboard delivers it.
ink::BoundControls GrenadeKey() {
    ink::InputBindings bindings;
    std::string error;
    EXPECT_TRUE(bindings.Parse(nlohmann::json::parse(R"({"buttons": {"Fire3": {"keys": ["G"]}}})"),
                               "test", error))
        << error;
    return ink::BoundControls(bindings);
}

TEST_F(StickmanControllerTest, OneGPressThrowsOneGrenadeHoweverManyStepsTheFrameHolds) {
    Write("Game/Grenade", R"({"name": "Grenade"})");
    MakePlayer();
    ink::BoundControls g = GrenadeKey();
    GameModel::GrenadeCount = 5;
    g.SetKey(ink::Key::G, true, keys.next);
    world.Frame(0.07f);  // three fixed steps in the frame of the press
    EXPECT_EQ(Count("Grenade"), 1);
    EXPECT_EQ(GameModel::GrenadeCount, 4);
    world.Frame(0.07f);  // the key is still held: no new press
    EXPECT_EQ(GameModel::GrenadeCount, 4);
}

// Quick taps (down one frame, up the next), seven frames apart so they land on every phase of
// the fixed steps, including frames that run none.
TEST_F(StickmanControllerTest, EveryGTapThrowsOneGrenadeAtAnyFrameRate) {
    Write("Game/Grenade", R"({"name": "Grenade"})");
    MakePlayer();
    ink::BoundControls g = GrenadeKey();
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(std::to_string(int(fps)) + " fps");
        constexpr int TAPS = 12;
        GameModel::GrenadeCount = 100;
        for (int tap = 0; tap < TAPS; ++tap) {
            g.SetKey(ink::Key::G, true, keys.next);
            world.Frame(1.0f / fps);
            g.SetKey(ink::Key::G, false, keys.next);
            Run(6.0f / fps, 1.0f / fps);
        }
        EXPECT_EQ(GameModel::GrenadeCount, 100 - TAPS);
    }
}

// The jump: one lift of 6 m/s from the ground, carried by the walker's gravity (20 m/s² by
// default), so about 0.9 m up and 0.6 s in the air at any frame rate. The legs show the take-off
// and the fall and stand idle again on landing; pressing again in the air adds nothing.
TEST_F(StickmanControllerTest, AJumpRisesFallsAndLandsTheSameAtAnyFrameRate) {
    ink::Entity* e = MakePlayer();
    e->AddComponent<ink::JoystickMover>();
    ink::ClipAnimation& legs = *e->Find("Legs")->GetComponent<ink::ClipAnimation>();
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(std::to_string(int(fps)) + " fps");
        const float frame = 1.0f / fps;
        Run(0.5f, frame);  // standing on the floor
        ASSERT_TRUE(player->cc->IsGrounded());
        const float ground = e->GetTransform().Position().y;
        Press("Jump");
        world.Frame(frame);
        Release("Jump");
        float peak = 0.0f;
        int airFrames = 0;
        bool tookOff = false, fell = false;
        const int midAir = int(0.15f * fps);
        for (; !player->cc->IsGrounded() && airFrames < 2 * int(fps); ++airFrames) {
            if (airFrames == midAir) {
                Press("Jump");
            } else if (airFrames == midAir + 1) {
                Release("Jump");
            }
            world.Frame(frame);
            peak = std::max(peak, e->GetTransform().Position().y - ground);
            tookOff = tookOff || legs.IsPlaying("JumpStart");
            fell = fell || legs.IsPlaying("JumpStop");
        }
        // The lift is one frame's worth of 6 m/s, so a slow frame rate jumps a little higher.
        EXPECT_GT(peak, 0.88f);
        EXPECT_LT(peak, 1.02f);
        EXPECT_NEAR(float(airFrames) * frame, 0.6f, 0.06f);
        EXPECT_TRUE(tookOff);
        EXPECT_TRUE(fell);
        Run(0.1f, frame);
        EXPECT_TRUE(player->cc->IsGrounded());
        EXPECT_NEAR(e->GetTransform().Position().y, ground, 0.02f);
        EXPECT_TRUE(legs.IsPlaying("Idle"));
    }
}

TEST_F(StickmanControllerTest, AMissingGrenadeTemplateUsesNoGrenade) {
    MakePlayer();
    GameModel::GrenadeCount = 2;
    ink::Log::SetQuiet(true);
    player->OnButtonThrowGrenade();
    ink::Log::SetQuiet(false);
    EXPECT_EQ(GameModel::GrenadeCount, 2);
}

TEST_F(StickmanControllerTest, TheTurningDragFollowsTheFirstFingerOnTheLeftHalf) {
    ink::Entity* e = MakePlayer();
    // A finger on the right half is passed over; the left one drives the turn.
    keys.next.TouchBegin(0, {0.8f, 0.5f});
    keys.next.TouchBegin(1, {0.2f, 0.5f});
    world.Frame(FRAME);
    player->OnBeginPressLR();
    keys.next.TouchMove(0, {0.9f, 0.5f});
    keys.next.TouchMove(1, {0.3f, 0.5f});
    world.Frame(FRAME);
    EXPECT_NEAR(e->GetTransform().EulerAngles().y, 0.1f * 400.0f, 0.05f);

    // With no finger on the left half the pointer leads.
    keys.next.TouchEnd(1);
    keys.next.PointerMove({0.3f, 0.5f});
    world.Frame(FRAME);
    keys.next.PointerMove({0.35f, 0.5f});
    world.Frame(FRAME);
    EXPECT_NEAR(e->GetTransform().EulerAngles().y, 40.0f + 0.05f * 400.0f, 0.05f);

    player->OnEndPressLR();
    keys.next.PointerMove({0.9f, 0.5f});
    world.Frame(FRAME);
    EXPECT_NEAR(e->GetTransform().EulerAngles().y, 60.0f, 0.05f);
}

TEST_F(StickmanControllerTest, Fire2TurnsAroundExceptWhilePaused) {
    ink::Entity* e = MakePlayer();
    Press("Fire2");
    world.Frame(FRAME);
    EXPECT_NEAR(e->GetTransform().Forward().z, -1.0f, 1e-4f);
    Release("Fire2");
    world.Frame(FRAME);
    world.SetTimeScale(0.0f);
    Press("Fire2");
    world.Frame(FRAME);
    EXPECT_NEAR(e->GetTransform().Forward().z, -1.0f, 1e-4f);
    world.SetTimeScale(1.0f);
}

}  // namespace
