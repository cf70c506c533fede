#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/StandardWorld.h"
#include "game/GameTypes.h"
#include "game/model/GameModel.h"
#include "tests/support/RunFor.h"
#include "tests/support/WorldFixture.h"

// A world with physics and animation over a throw-away content folder, with every type
// registered and small stand-ins for the player and the effects. The match state lives in
// static models, so every test starts it afresh.
class CombatFixture : public ink::test::WorldFixture {
protected:
    CombatFixture() : WorldFixture(Systems()) {}
    static ink::WorldSystems Systems() {
        ink::WorldSystems systems = ink::WorldSystems::None();
        systems.physics = systems.animation = true;
        return systems;
    }

    void SetUp() override {
        ink::TypeRegistry& registry = ink::TypeRegistry::Instance();
        ink::StandardWorld::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        ink::Random::Seed(7);
        // The stand-in player has no clip animations; its controller says so on every start.
        ink::Log::SetQuiet(true);

        GameModel::Player = nullptr;
        GameModel::EnemiesList = nullptr;
        GameModel::Kills = 0;
        GameModel::DamageToPlayerFactor = 1.0f;
        GameModel::GodMode = true;  // a hurt player stays: these tests watch the enemies
        GameModel::SetHealth(1.0f);
        WeaponsModel::Init();

        WriteClip("Test/Run", "Loop", 0.6f);
        WriteClip("Test/Idle", "Loop", 1.0f);
        WriteClip("Test/Walk", "Loop", 1.0f);
        WriteClip("Test/Attack", "Once", 0.5f);
        WriteClip("Test/Shoot", "Once", 0.6f);
        WriteClip("Test/ShootPistol", "Once", 0.4f);
        WriteClip("Test/ShootMachineGun", "Once", 0.3f);
        Write("Game/Ragdoll", R"({"name": "Ragdoll"})");
        Write("Game/SpiderRagdoll", R"({"name": "SpiderRagdoll"})");
        Write("Game/BloodImpact", R"({"name": "BloodImpact"})");
        Write("Test/Player", R"({
            "name": "Player", "tag": "Player",
            "components": [
                {"type": "CharacterMover", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
                {"type": "StickmanController"}
            ]})");
    }
    void TearDown() override {
        ink::Log::SetQuiet(false);
        GameModel::Player = nullptr;
        GameModel::EnemiesList = nullptr;
        GameModel::GodMode = false;
    }

    // A clip that moves nothing: the state machines only read its time and whether it plays.
    void WriteClip(const std::string& path, const std::string& wrap, float length) {
        Write("Clips/" + path, R"({"length": )" + std::to_string(length) + R"(, "wrap": ")" + wrap +
                                   R"(", "tracks": []})");
    }
    using WorldFixture::Make;
    ink::Entity* Make(const std::string& path, const glm::vec3& position) {
        ink::Entity* e = world.Instantiate(path, position, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(e) << (loader.LastError() ? loader.LastError()->Text() : "no template");
        return e;
    }
    ink::Entity* MakePlayer(const glm::vec3& position) { return Make("Test/Player", position); }

    void Run(float seconds) { ink::test::RunFor(world, seconds, FRAME); }
    // Frames until `done` holds, at most `seconds`; false when it never did.
    template <class Predicate>
    bool RunUntil(float seconds, Predicate done) {
        for (float t = 0.0f; t < seconds; t += FRAME) {
            world.Frame(FRAME);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    int CountRoots(const std::string& name) const {
        int n = 0;
        for (ink::Entity* e : world.Roots()) {
            n += e->Name() == name && !e->IsDestroying();
        }
        return n;
    }
    bool InEnemiesList(ink::Entity* e) const {
        if (!GameModel::EnemiesList) {
            return false;
        }
        for (const auto& h : *GameModel::EnemiesList) {
            if (h.Id() == e->Id()) {
                return true;
            }
        }
        return false;
    }
};
