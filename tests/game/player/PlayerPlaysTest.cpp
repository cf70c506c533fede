#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/model/GameModel.h"
#include "game/player/StickmanController.h"

namespace {

class Steering : public ink::InputSource {
public:
    void Poll(double, ink::InputEvents& events) override { next.DeliverTo(events); }
    ink::InputEventQueue next;
};

// The game's own player, pick-up and enemy templates on a plain floor, driven through the same
// input a person gives: walk onto a weapon, hold fire at an enemy, throw a grenade.
class PlayerPlaysTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        ink::Resources::SetRoot(ink::Resources::FindDefaultRoot(""));
        ink::TypeRegistry& r = ink::TypeRegistry::Instance();
        ink::RegisterInputTypes(r);
        ink::RegisterPhysicsTypes(r);
        ink::RegisterNavTypes(r);
        ink::RegisterAnimTypes(r);
        ink::RegisterAudioTypes(r);
        ink::RegisterRenderTypes(r);
        ink::RegisterUITypes(r);
        RegisterGameTypes(r);
        world.SetContent(&loader);
        input = &world.AddSystem(std::make_unique<ink::InputSystem>());
        input->AddSource(&steering);
        nav = &world.AddSystem(std::make_unique<ink::NavWorld>());
        world.AddSystem(std::make_unique<ink::PhysicsWorld>());
        world.AddSystem(std::make_unique<ink::AnimationSystem>());
        world.AddSystem(std::make_unique<ink::AudioSystem>(ink::AudioOutput::Silent));
        // GameModel is static and outlives a test. A kill left over from an earlier one would end
        // the Kills == 0 loops before their first frame.
        GameModel::StartGame();
        GameModel::Ammo = 0.0f;

        // A box one unit high centred at y = -0.5 has its top at y = 0, the height at which the
        // templates are placed.
        ink::Entity* floor = world.CreateEntity("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<ink::BoxCollider>()->SetSize({60, 1, 60});
        world.Frame(FRAME);
        ASSERT_TRUE(nav->Build(world));
    }
    // The input system was given a pointer to steering, which is declared after world and so
    // destroyed before it; the source has to be taken out first.
    void TearDown() override { input->RemoveSource(&steering); }

    // Returns null when the template cannot be made, since EXPECT_TRUE records the failure and
    // carries on. The yaw is in degrees: 180 turns an enemy to face -Z, towards a player at the
    // origin.
    ink::Entity* Make(const std::string& path, const glm::vec3& at, float yaw = 0.0f) {
        ink::Entity* e = world.Instantiate(path, at, ink::Transform::EulerToQuat({0, yaw, 0}));
        EXPECT_TRUE(e) << path << ": " << (loader.LastError() ? loader.LastError()->Text() : "");
        return e;
    }
    // Rounds to whole frames, so 0.1 s gives 6 and 0.05 s gives 3 even if the float division lands
    // just below.
    void Run(float seconds) {
        for (long i = 0, n = std::lround(seconds / FRAME); i < n; ++i) {
            world.Frame(FRAME);
        }
    }

    // Declared before world so that it outlives the world that points at it.
    ink::ContentLoader loader{ink::TypeRegistry::Instance()};
    ink::World world;
    ink::InputSystem* input = nullptr;
    ink::NavWorld* nav = nullptr;
    Steering steering;
};

int Named(ink::World& world, const std::string& name) {
    int n = 0;
    for (ink::Entity* e : world.Roots()) {
        n += e->Name() == name && !e->IsDestroying();
    }
    return n;
}

TEST_F(PlayerPlaysTest, WalksOntoAWeaponAndShootsAnEnemyDead) {
    ink::Entity* player = Make("Game/Player", {0, 0, 0});
    Make("Game/WeaponPickups/PickupAk47", {0, 0, 4});
    Make("Game/Enemy", {0, 0, 15}, 180.0f);
    Run(0.1f);
    ASSERT_TRUE(GameModel::Player);

    steering.next.SetAxis("Vertical", 1.0f);
    // Up to 2 s of walking; the axis is set once and holds until it is zeroed below.
    for (int i = 0; i < 120 && GameModel::ActiveWeapon != WeaponTypes::Ak47; ++i) {
        world.Frame(FRAME);
    }
    steering.next.SetAxis("Vertical", 0.0f);
    ASSERT_EQ(GameModel::ActiveWeapon, WeaponTypes::Ak47);
    EXPECT_GT(player->GetTransform().Position().z, 2.0f);
    EXPECT_TRUE(player
                    ->Find("Body/Hips/Spine/UpperArmR/LowerArmR/HandR/WeaponSocket/Weapons/Ak47/"
                           "Model")
                    ->ActiveInHierarchy());

    steering.next.ButtonDown("Fire1");
    for (int i = 0; i < 240 && GameModel::Kills == 0; ++i) {
        world.Frame(FRAME);
    }
    steering.next.ButtonUp("Fire1");
    Run(0.1f);
    EXPECT_EQ(GameModel::Kills, 1);
    EXPECT_EQ(Named(world, "Ragdoll"), 1);
    EXPECT_LT(GameModel::Ammo, 300.0f);
}

TEST_F(PlayerPlaysTest, AThrownGrenadeKillsTheEnemyItReaches) {
    Make("Game/Player", {0, 0, 0});
    Make("Game/Enemy", {0, 0, 8}, 180.0f);
    Run(0.1f);
    GameModel::GrenadeCount = 1;
    steering.next.ButtonDown("Fire3");
    Run(0.05f);
    steering.next.ButtonUp("Fire3");
    EXPECT_EQ(GameModel::GrenadeCount, 0);
    for (int i = 0; i < 180 && GameModel::Kills == 0; ++i) {
        world.Frame(FRAME);
    }
    EXPECT_EQ(GameModel::Kills, 1);
}

TEST_F(PlayerPlaysTest, ThePlayerDiesIntoARagdoll) {
    // A handle turns false once its entity is gone, where a raw pointer would dangle.
    ink::Handle<ink::Entity> player(Make("Game/Player", {0, 0, 0}));
    Run(0.1f);
    // The first call takes health below zero and the second is the hit that kills; the first alone
    // would leave the player alive.
    GameModel::SetHealth(-0.1f);
    GameModel::SetHealth(-0.2f);
    Run(0.05f);
    EXPECT_FALSE(player);
    EXPECT_EQ(Named(world, "Ragdoll"), 1);
}

}  // namespace
