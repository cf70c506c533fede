/*
 * Checks what a stickman shows and sounds like when its weapon changes, fires or when it is hurt.
 * A small entity tree written as JSON stands in for the full model, and the tests call its weapons
 * view and sounds component directly, then look at which entities are switched on and at the state
 * of the audio sources. Switching is checked straight after the call, while fades and clip lengths
 * need frames to pass. The fixture leaves the Ak47 in hand, and the tests start from there.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "game/stickman/StickmanSounds.h"
#include "game/stickman/StickmanWeaponsView.h"
#include "game/stickman/WeaponFiring.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

// One view over two Ak47 effects (a flash and a looping sound each) and an M16 effect.
constexpr const char* VIEW = R"({
  "name": "Stickman",
  "components": [
    {"type": "StickmanWeaponsView", "_weaponsGroup": "@Weapons:ObjectGroupController",
     "_armsGroup": "@Arms:ObjectGroupController",
     "_weaponsFiringEffects": ["@Weapons/Ak47/A:WeaponFiring", "@Weapons/Ak47/B:WeaponFiring",
                               "@Weapons/M16/Model:WeaponFiring"]},
    {"type": "StickmanSounds", "_getDamageAudioSource": "@Voice:AudioSource",
     "_getDamageClips": ["TestHurt"]}],
  "children": [
    {"name": "Voice", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Weapons",
     "components": [{"type": "ObjectGroupController",
                     "_objects": ["@Weapons/Ak47:ObjectGroup", "@Weapons/M16:ObjectGroup"]}],
     "children": [
       {"name": "Ak47", "components": [{"type": "ObjectGroup",
                                         "_objects": ["@Weapons/Ak47/A", "@Weapons/Ak47/B"]}],
        "children": [
          {"name": "A", "components": [
             {"type": "WeaponFiring", "WeaponType": "Ak47", "_firingEffect": "@Weapons/Ak47/A/Flash",
              "_shells": "@Weapons/Ak47/A/Shells:ParticleSystem"},
             {"type": "AudioSource", "clip": "TestLoop", "loop": true, "playOnAwake": false}],
           "children": [{"name": "Flash"},
                        {"name": "Shells", "components": [{"type": "ParticleSystem",
                                                           "emitting": false}]}]},
          {"name": "B", "components": [
             {"type": "WeaponFiring", "WeaponType": "Ak47", "_firingEffect": "@Weapons/Ak47/B/Flash"},
             {"type": "AudioSource", "clip": "TestLoop", "loop": true, "playOnAwake": false}],
           "children": [{"name": "Flash"}]}]},
       {"name": "M16", "components": [{"type": "ObjectGroup", "_objects": ["@Weapons/M16/Model"]}],
        "children": [{"name": "Model", "components": [
          {"type": "WeaponFiring", "WeaponType": "M16", "_firingEffect": "@Weapons/M16/Model/Flash"}],
          "children": [{"name": "Flash"}]}]}]},
    {"name": "Arms",
     "components": [{"type": "ObjectGroupController", "_objects": [
       "@Arms/ArmsNoWeapon:ObjectGroup", "@Arms/ArmsMachineGun:ObjectGroup"]}],
     "children": [
       {"name": "ArmsNoWeapon", "components": [{"type": "ObjectGroup", "_objects": ["@Arms/ArmsNoWeapon/Pose"]}],
        "children": [{"name": "Pose"}]},
       {"name": "ArmsMachineGun", "components": [{"type": "ObjectGroup", "_objects": ["@Arms/ArmsMachineGun/Pose"]}],
        "children": [{"name": "Pose"}]}]}]
})";

// Adds to the player fixture a stickman that is not the player: it has a weapons view and sounds
// but no controller. A test that needs the player's own view makes a player as well.
class WeaponPresentationTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The clips are written before the entity that names them is made. Their lengths matter:
        // the hurt sound's 0.4 s sets the timing of the last test.
        Write("Audio/TestLoop",
              R"({"length": 0.5, "loop": true, "layers": [{"wave": "sine", "frequency": 220}]})");
        Write("Audio/TestHurt",
              R"({"length": 0.4, "layers": [{"wave": "sine", "frequency": 440}]})");
        stickman = Make("Test/Stickman", VIEW);
        view = stickman->GetComponent<StickmanWeaponsView>();
        world.Frame(FRAME);  // the groups start and take their defaults
        // Chosen only after the groups have taken their defaults, so that the defaults do not
        // replace it. Only the Ak47's two effects are shown from here on; the M16 model stays
        // switched off.
        view->SetWeapon(WeaponTypes::Ak47);
        world.Frame(FRAME);  // the shown effects start: flash hidden, shells off
    }
    // Reads the entity's own switch and not its parents', so a flash can count as shown under a
    // hidden model. The path must exist, because the result of Find is used unchecked.
    bool Shown(const char* path) const { return stickman->Find(path)->ActiveSelf(); }
    ink::AudioSource& Sound(const char* path) const {
        return *stickman->Find(path)->GetComponent<ink::AudioSource>();
    }

    ink::Entity* stickman = nullptr;
    StickmanWeaponsView* view = nullptr;
};

TEST_F(WeaponPresentationTest, SetWeaponShowsTheModelGroupAndTheArmsOfItsPose) {
    struct Case {
        WeaponTypes weapon;
        bool ak47, m16, armsMachineGun, armsNoWeapon;
    };
    // The fixture starts on the Ak47, so each row is a real change, and the last one shows that
    // the way back works too. M16 and Ak47 share the machine gun arms; None hides both weapons and
    // shows the unarmed pose.
    for (const Case& c : {Case{WeaponTypes::M16, false, true, true, false},
                          Case{WeaponTypes::None, false, false, false, true},
                          Case{WeaponTypes::Ak47, true, false, true, false}}) {
        view->SetWeapon(c.weapon);
        SCOPED_TRACE(ToString(c.weapon));
        EXPECT_EQ(Shown("Weapons/Ak47/A"), c.ak47);
        EXPECT_EQ(Shown("Weapons/M16/Model"), c.m16);
        EXPECT_EQ(Shown("Arms/ArmsMachineGun/Pose"), c.armsMachineGun);
        EXPECT_EQ(Shown("Arms/ArmsNoWeapon/Pose"), c.armsNoWeapon);
    }
}

TEST_F(WeaponPresentationTest, OnlyThePlayersViewFollowsTheCollectEvent) {
    // The M16 is the weapon not yet in hand, so a view that wrongly followed the event would be
    // noticed.
    GameModel::CollectWeaponInvoke(WeaponTypes::M16);
    EXPECT_FALSE(Shown("Weapons/M16/Model"));  // an enemy's view: driven by its own code

    // Made after the first event, so the unarmed check sees the player's own start and not the
    // M16.
    ink::Entity* mine = MakePlayer();
    EXPECT_TRUE(mine->Find("Arms/ArmsNoWeapon/Pose")->ActiveSelf());  // starts unarmed
    GameModel::CollectWeaponInvoke(WeaponTypes::Ak47);
    EXPECT_TRUE(mine->Find("Weapons/Ak47/Model")->ActiveSelf());
    EXPECT_TRUE(mine->Find("Arms/ArmsMachineGun/Pose")->ActiveSelf());
}

TEST_F(WeaponPresentationTest, FiringSwitchesEveryMatchingEffectAndForgetsOnlyTheLast) {
    // Both A and B are of type Ak47 and both switch on. B comes after A in _weaponsFiringEffects,
    // which makes it the last one remembered; the M16 effect behind them does not match.
    view->SetWeaponFiring(true, true, WeaponTypes::Ak47);
    EXPECT_TRUE(Shown("Weapons/Ak47/A/Flash"));
    EXPECT_TRUE(Shown("Weapons/Ak47/B/Flash"));
    EXPECT_TRUE(
        stickman->Find("Weapons/Ak47/A/Shells")->GetComponent<ink::ParticleSystem>()->IsEmitting());
    EXPECT_TRUE(Sound("Weapons/Ak47/A").IsPlaying());
    EXPECT_FLOAT_EQ(Sound("Weapons/Ak47/A").Volume(), 0.5f);

    // Only the last one switched on is remembered, so the next call turns off B alone.
    view->SetWeaponFiring(false, true, WeaponTypes::Ak47);
    EXPECT_TRUE(Shown("Weapons/Ak47/A/Flash"));
    EXPECT_FALSE(Shown("Weapons/Ak47/B/Flash"));
}

TEST_F(WeaponPresentationTest, NothingChangesWhilePaused) {
    world.SetTimeScale(0.0f);
    view->SetWeaponFiring(true, true, WeaponTypes::Ak47);
    EXPECT_FALSE(Shown("Weapons/Ak47/A/Flash"));
    world.SetTimeScale(1.0f);
    // The same call works once time runs again, so the one ignored during the pause left nothing
    // behind that blocks it.
    view->SetWeaponFiring(true, true, WeaponTypes::Ak47);
    EXPECT_TRUE(Shown("Weapons/Ak47/A/Flash"));
}

TEST_F(WeaponPresentationTest, TheFiringSoundFadesInAQuarterSecondAndKeepsPlaying) {
    view->SetWeaponFiring(true, true, WeaponTypes::M16);  // B has no sound of its own here
    // Coming after the M16 call, this leaves B as the remembered effect, so the next call fades B
    // and not the M16.
    view->SetWeaponFiring(true, true, WeaponTypes::Ak47);
    view->SetWeaponFiring(false, true, WeaponTypes::Ak47);  // B fades; A goes on
    ink::AudioSource& b = Sound("Weapons/Ak47/B");
    Run(0.1f, 0.02f);
    // The volume falls by 2 per second from 0.5: after 0.1 s it is 0.3, and it reaches zero at
    // 0.25 s.
    EXPECT_NEAR(b.Volume(), 0.5f - 2.0f * 0.1f, 1e-4f);
    Run(0.2f, 0.02f);
    // 0.3 s have passed, for which the plain sum would give -0.1; the exact zero shows that the
    // fade stops there.
    EXPECT_EQ(b.Volume(), 0.0f);
    EXPECT_TRUE(b.IsPlaying());  // silent, never stopped
    EXPECT_FLOAT_EQ(Sound("Weapons/Ak47/A").Volume(), 0.5f);

    // Firing again brings the full volume back at once, with no fade in and no frame in between.
    view->SetWeaponFiring(true, true, WeaponTypes::Ak47);
    EXPECT_FLOAT_EQ(b.Volume(), 0.5f);
}

TEST_F(WeaponPresentationTest, ShotSoundsComeOnlyForPistolsAndTheShotgun) {
    StickmanSounds& sounds = *stickman->GetComponent<StickmanSounds>();
    stickman->GetTransform().SetPosition({2, 0, 3});
    struct Case {
        WeaponTypes weapon;
        const char* object;  // null: nothing is made
    };
    for (const Case& c :
         {Case{WeaponTypes::Pistol1, "Pistol"}, Case{WeaponTypes::Pistol2, "Pistol"},
          Case{WeaponTypes::Shotgun, "Shotgun"}, Case{WeaponTypes::Ak47, nullptr},
          Case{WeaponTypes::Flamethrower, nullptr}}) {
        const size_t before = world.EntityCount();
        sounds.PlaySound(c.weapon);
        EXPECT_EQ(world.EntityCount(), before + (c.object ? 1 : 0)) << ToString(c.weapon);
        for (ink::Entity* e : world.Roots()) {
            // The null check comes first because comparing a std::string with a null pointer is
            // undefined.
            if (c.object && e->Name() == c.object) {
                EXPECT_EQ(e->GetTransform().Position(), glm::vec3(2, 0, 3));
                world.Destroy(e);
            }
        }
        // Lets the destroyed sound object go before the next row counts entities. Both pistols
        // make an object of the same name, so one left behind could be taken for the second row's.
        world.Frame(FRAME);
    }
}

TEST_F(WeaponPresentationTest, AHurtSoundAskedForWhileOneIsPlayingIsDropped) {
    StickmanSounds& sounds = *stickman->GetComponent<StickmanSounds>();
    ink::AudioSource& voice = Sound("Voice");
    sounds.PlayGetDamage();
    EXPECT_TRUE(voice.IsPlaying());
    Run(0.2f);
    sounds.PlayGetDamage();  // dropped, not queued
    // 0.45 s after the first request its 0.4 s clip is over. Had the second request at 0.2 s
    // restarted the clip, it would run until 0.6 s and still be heard here; a queued one would be
    // playing too.
    Run(0.25f);
    EXPECT_FALSE(voice.IsPlaying());
    sounds.PlayGetDamage();
    EXPECT_TRUE(voice.IsPlaying());
}

}  // namespace
