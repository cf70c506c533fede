#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderTypes.h"
#include "game/enemies/EnemiesTypes.h"
#include "game/factory/FactoryTypes.h"
#include "game/model/GameModel.h"
#include "game/model/ModelTypes.h"
#include "game/model/WeaponsModel.h"
#include "game/player/StickmanController.h"
#include "game/world/WorldTypes.h"
#include "tests/support/RunFor.h"
#include "tests/support/WorldFixture.h"

// A world with physics over a throw-away content folder; each test writes the templates and
// scenes it needs. The player is a bare stickman the test moves by hand.
class SpawnFixture : public ink::test::WorldFixture {
protected:
    SpawnFixture() : WorldFixture(Systems()) {}
    static ink::WorldSystems Systems() {
        ink::WorldSystems systems = ink::WorldSystems::None();
        systems.physics = true;
        return systems;
    }

    void SetUp() override {
        ink::TypeRegistry& registry = ink::TypeRegistry::Instance();
        ink::RegisterPhysicsTypes(registry);
        ink::RegisterNavTypes(registry);
        ink::RegisterRenderTypes(registry);
        RegisterModelTypes(registry);
        RegisterEnemiesTypes(registry);
        RegisterFactoryTypes(registry);
        RegisterWorldTypes(registry);
        physics = engine.Physics();
        ink::Random::Seed(7);
        WeaponsModel::Init();
        GameModel::Player = nullptr;
        // The gunmen that spawn here shoot; the player they aim at must stay.
        GameModel::GodMode = true;
        GameModel::Kills = 0;
        GameModel::ActiveWeapon = WeaponTypes::None;
        GameModel::Ammo = 0.0f;
        GameModel::GrenadeCount = 0;
        GameModel::SetHealth(1.0f);
    }
    void TearDown() override {
        // Unload while this test's store and content are still current, so no OnDisable or
        // OnDestroy of the match runs against the next test's.
        LoadScene("Empty", R"({"entities": []})");
        GameModel::Player = nullptr;
        GameModel::GodMode = false;
    }

    void LoadScene(const std::string& name, const std::string& json) {
        Write("scenes/" + name, json);
        ASSERT_TRUE(world.LoadSceneNow(name))
            << (loader.LastError() ? loader.LastError()->Text() : "");
    }

    // The player's stickman, tagged and with a moving collider so it takes pick-ups.
    ink::Entity* MakePlayer(const glm::vec3& position) {
        ink::Entity* player = MakeMover("Player", "Player", position);
        GameModel::Player = player->AddComponent<StickmanController>();
        return player;
    }
    // Something that moves and collides, as every stickman does.
    ink::Entity* MakeMover(const std::string& name, const std::string& tag,
                           const glm::vec3& position) {
        ink::Entity* mover = world.CreateEntity(name);
        mover->SetTag(tag);
        mover->GetTransform().SetPosition(position);
        world.BeginBatch();
        mover->AddComponent<ink::Rigidbody>()->SetKinematic(true);
        mover->AddComponent<ink::SphereCollider>()->SetRadius(0.5f);
        world.EndBatch();
        return mover;
    }

    // Frames while time is left, as the spawners' timers count.
    void Run(float seconds, float frame = FRAME) { ink::test::RunFor(world, seconds, frame); }

    // Root objects with this name, in creation order.
    std::vector<ink::Entity*> Named(const std::string& name) const {
        std::vector<ink::Entity*> out;
        for (ink::Entity* root : world.Roots()) {
            if (root->Name() == name && !root->IsDestroying()) {
                out.push_back(root);
            }
        }
        return out;
    }

    ink::PhysicsWorld* physics = nullptr;
};
