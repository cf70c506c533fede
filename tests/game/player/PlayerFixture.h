/*
 * Gives player tests a small world with a floor, marker effects, short clips, scripted input and
 * enemies that record their hits. SetUp registers the component types, resets the shared game
 * model and writes the templates, and the tests then call MakePlayer, MakeEnemy and Arm as they
 * need. Button presses are queued in ManualInput and reach the input system when the next frame
 * polls it. Results are read from an enemy's journal or by counting root objects by name. The game
 * model is static, so it is reset both before and after each test.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/enemies/EnemiesTypes.h"
#include "game/enemies/EnemyBase.h"
#include "game/model/GameModel.h"
#include "game/model/ModelTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/player/StickmanController.h"
#include "game/stickman/StickmanTypes.h"
#include "game/ui/UiTypes.h"
#include "tests/support/WorldFixture.h"

// An enemy that notes every damage and death in order, so a test can read what a hit did.
class CountingEnemy : public EnemyBase {
public:
    // Entries appear in the order the hooks were called, so a test can check that a death came
    // after its damage.
    std::vector<std::string> journal;

    // Both hooks just append to the journal, which makes one entry per call and lets a double hit
    // show up as two.
    void OnGetDamage() override { journal.push_back("damage"); }
    void OnDie() override { journal.push_back("die"); }
    // Counts exact matches of the whole entry, so the text must be damage or die as written above.
    int Count(const std::string& what) const {
        return int(std::count(journal.begin(), journal.end(), what));
    }
};

// Whatever the test queues is delivered at the start of the next frame.
class ManualInput : public ink::InputSource {
public:
    // The time argument is ignored. Events are handed over at the first poll after they were
    // queued, however long ago that was.
    void Poll(double, ink::InputEvents& events) override { next.DeliverTo(events); }
    ink::InputEventQueue next;
};

// A floor, a player built from the test's own small templates, and the engine systems the
// player needs (input, physics, animation). The effects it creates are empty marker objects,
// counted by name.
class PlayerFixture : public ink::test::WorldFixture {
protected:
    // Systems is static because it is called to build the base class, before this object's own
    // members exist.
    PlayerFixture() : WorldFixture(Systems()) {}
    static ink::WorldSystems Systems() {
        // Starts from none and adds four, audio among them, so a system that a test does not
        // expect can't influence it.
        ink::WorldSystems systems = ink::WorldSystems::None();
        systems.input = systems.physics = systems.animation = systems.audio = true;
        return systems;
    }

    void SetUp() override {
        // Registration comes before any template is instantiated, because templates refer to
        // components by their registered names.
        ink::TypeRegistry& r = ink::TypeRegistry::Instance();
        ink::RegisterPhysicsTypes(r);
        ink::RegisterAnimTypes(r);
        ink::RegisterAudioTypes(r);
        ink::RegisterRenderTypes(r);
        ink::RegisterUITypes(r);
        RegisterModelTypes(r);
        RegisterStickmanTypes(r);
        RegisterPlayerTypes(r);
        RegisterEnemiesTypes(r);
        RegisterUiTypes(r);
        // MakeEnemy sets _health and BloodPoint on this type, which declares neither, so it has to
        // inherit the registered fields of EnemyBase.
        r.Add<CountingEnemy>("CountingEnemy").Inherit<EnemyBase>();

        input = engine.Input();
        // The input system is given a pointer to a member of this fixture, which is why TearDown
        // has to take it out again.
        input->AddSource(&keys);

        ResetModel();
        WriteClips();
        for (const char* marker :
             {"Game/BloodImpact", "Game/BulletImpact", "Game/Ragdoll", "Game/ExplosionGrenade",
              "Game/WaterFiringFxImpact", "Sounds/Pistol", "Sounds/Shotgun"}) {
            // The object's name is the part after the slash: Game/ExplosionGrenade becomes
            // ExplosionGrenade, the name that tests pass to Count.
            const std::string path(marker);
            Write(path, "{\"name\": \"" + path.substr(path.find('/') + 1) + "\"}");
        }
        // The box is 1 high with its centre at -0.5, so the walking surface is at height 0.
        Write("Test/Floor", R"({"name": "Floor", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})");
        world.Instantiate("Test/Floor");
    }
    void TearDown() override {
        // keys is destroyed before the base class that holds the engine, so leaving it registered
        // would leave a dangling pointer there.
        input->RemoveSource(&keys);
        ResetModel();
    }

    // Handlers are cleared before StartGame, so objects of an earlier test can't react to the new
    // game. Ammo and GodMode are set after it and hold these values whatever StartGame does.
    static void ResetModel() {
        GameModel::OnCollectWeapon.Clear();
        GameModel::OnGetDamage.Clear();
        GameModel::OnGameOver.Clear();
        GameModel::OnGrenadeCountChanged.Clear();
        GameModel::StartGame();
        GameModel::Ammo = 0.0f;
        GameModel::GodMode = false;
        // Fills the static weapon tables. They start out empty, and lookups would otherwise give
        // neutral answers.
        WeaponsModel::Init();
    }

    void WriteClips() {
        // Only the names and lengths matter here; each clip nods the entity it sits on.
        const char* clip = R"({"length": %LEN%, "wrap": "%WRAP%", "tracks": [
            {"target": ".", "times": [0, %LEN%], "rotation": [[0, 0, 0], [2, 0, 0]]}]})";
        struct Clip {
            const char* name;
            const char* length;
            const char* wrap;
        };
        // JumpStart and JumpStop are used by the legs only and the Shoot clips by the upper body
        // only, while Idle and Run serve both, as the player's template lists them.
        for (const Clip& c :
             {Clip{"Idle", "1", "Loop"}, Clip{"Run", "0.6", "Loop"},
              Clip{"JumpStart", "0.4", "Once"}, Clip{"JumpStop", "0.4", "Once"},
              Clip{"ShootPistol", "0.3", "Once"}, Clip{"ShootRifle", "0.45", "Once"},
              Clip{"ShootMachineGun", "0.3", "Once"}}) {
            std::string text = clip;
            for (auto [key, value] : {std::pair{"%LEN%", c.length}, std::pair{"%WRAP%", c.wrap}}) {
                // Repeats until the placeholder is gone, since %LEN% occurs twice: for Run both
                // the length and the last key time become 0.6. It ends because no replacement
                // contains a placeholder.
                for (size_t at; (at = text.find(key)) != std::string::npos;) {
                    text.replace(at, std::string(key).size(), value);
                }
            }
            // Run is written as Clips/Test/Run, and the player's template refers to it as
            // Test/Run, without the leading folder.
            Write(std::string("Clips/Test/") + c.name, text);
        }
    }

    // The player with a weapon and arms group per kind the tests use.
    // Just above the floor, so a shot along the ground does not start inside it.
    ink::Entity* MakePlayer(const glm::vec3& at = glm::vec3(0.0f, 0.05f, 0.0f)) {
        // Group names must match what the code builds from the enumerations: Ak47 has the arms
        // type MachineGun and so needs ArmsMachineGun. Weapons other than Pistol1 and Ak47 have no
        // view here. Top and Legs each have their own ClipAnimation, so shooting and running can
        // play together.
        Write("Test/Player", R"({
          "name": "Player", "tag": "Player",
          "components": [
            {"type": "CharacterMover", "center": [0, 0.9, 0], "radius": 0.35, "height": 1.8},
            {"type": "StickmanController", "_characterAnimationTop": "@Top:ClipAnimation",
             "_characterAnimationLegs": "@Legs:ClipAnimation",
             "_weaponsView": "@.:StickmanWeaponsView", "_sounds": "@.:StickmanSounds"},
            {"type": "StickmanWeaponsView", "_isPlayer": true,
             "_weaponsGroup": "@Weapons:ObjectGroupController",
             "_armsGroup": "@Arms:ObjectGroupController"},
            {"type": "StickmanSounds"}],
          "children": [
            {"name": "Top", "components": [{"type": "ClipAnimation", "clip": "Idle",
              "clips": ["Test/Idle", "Test/Run", "Test/ShootPistol", "Test/ShootRifle",
                        "Test/ShootMachineGun"]}]},
            {"name": "Legs", "components": [{"type": "ClipAnimation", "clip": "Idle",
              "clips": ["Test/Idle", "Test/Run", "Test/JumpStart", "Test/JumpStop"]}]},
            {"name": "Weapons",
             "components": [{"type": "ObjectGroupController", "_objects": [
               "@Weapons/Pistol1:ObjectGroup", "@Weapons/Ak47:ObjectGroup"]}],
             "children": [
               {"name": "Pistol1", "components": [{"type": "ObjectGroup",
                 "_objects": ["@Weapons/Pistol1/Model"]}], "children": [{"name": "Model"}]},
               {"name": "Ak47", "components": [{"type": "ObjectGroup",
                 "_objects": ["@Weapons/Ak47/Model"]}], "children": [{"name": "Model"}]}]},
            {"name": "Arms",
             "components": [{"type": "ObjectGroupController", "_objects": [
               "@Arms/ArmsNoWeapon:ObjectGroup", "@Arms/ArmsPistol:ObjectGroup",
               "@Arms/ArmsMachineGun:ObjectGroup"]}],
             "children": [
               {"name": "ArmsNoWeapon", "components": [{"type": "ObjectGroup",
                 "_onByDefault": true, "_objects": ["@Arms/ArmsNoWeapon/Pose"]}],
                "children": [{"name": "Pose"}]},
               {"name": "ArmsPistol", "components": [{"type": "ObjectGroup",
                 "_objects": ["@Arms/ArmsPistol/Pose"]}], "children": [{"name": "Pose"}]},
               {"name": "ArmsMachineGun", "components": [{"type": "ObjectGroup",
                 "_objects": ["@Arms/ArmsMachineGun/Pose"]}], "children": [{"name": "Pose"}]}]}]
        })");
        ink::Entity* e = world.Instantiate("Test/Player", at, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(e) << (loader.LastError() ? loader.LastError()->Text() : "");
        // Kept for the tests, which reach the controller through this member. It stays null in
        // tests that never call MakePlayer.
        player = e->GetComponent<StickmanController>();
        world.Frame(FRAME);  // starts: the player registers itself and shows no weapon
        return e;
    }

    // A target box tagged `tag` on an object carrying a CountingEnemy `z` ahead of the origin.
    CountingEnemy* MakeEnemy(float z, const char* tag = "Enemy", float health = 100.0f) {
        // The box is 2 high with its centre at 1, so it stands on the floor, and its near face is
        // half a unit closer than z: with z = 5 a shot along the ground meets it at 4.5. The tag
        // is a parameter so tests can also build targets that are not tagged Enemy.
        Write("Test/Enemy", std::string(R"({"name": "Enemy", "tag": ")") + tag + R"(",
          "components": [
            {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0]},
            {"type": "CountingEnemy", "_health": )" +
                                std::to_string(health) + R"(,
             "BloodPoint": "@BloodPoint"}],
          "children": [{"name": "BloodPoint", "position": [0, 1.3, 0]}]})");
        ink::Entity* e = world.Instantiate("Test/Enemy", {0, 0, z}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(e) << (loader.LastError() ? loader.LastError()->Text() : "");
        return e->GetComponent<CountingEnemy>();
    }

    void Arm(WeaponTypes weapon) {
        // Collecting comes first and the assignment last, so the weapon is the active one whatever
        // the collecting left selected.
        GameModel::CollectWeaponInvoke(weapon);
        GameModel::ActiveWeapon = weapon;
    }
    // Only queues the event. A frame must run before the game can see it, and the matching Release
    // has to be queued separately.
    void Press(const char* button) { keys.next.ButtonDown(button); }
    void Release(const char* button) { keys.next.ButtonUp(button); }

    int Count(const std::string& name) const {
        int n = 0;
        for (ink::Entity* e : world.Roots()) {
            // Adds 1 for a root object with this exact name. Objects already marked for
            // destruction are left out, and children are not searched, so a Model inside the
            // player is never counted.
            n += e->Name() == name && !e->IsDestroying();
        }
        return n;
    }

    // Set in SetUp and used again in TearDown to remove the source. It belongs to the engine, not
    // to the fixture.
    ink::InputSystem* input = nullptr;
    ManualInput keys;
    StickmanController* player = nullptr;
};
