#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/RigBone.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/StandardWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameTypes.h"
#include "game/factory/GameFactory.h"

namespace {

// Three different, non-zero coordinates, so a swapped axis or an ignored position shows up in the
// distance check.
const glm::vec3 AT{3.0f, 1.5f, -2.0f};
// The dot product of this turn with no turn is the cosine of half the angle, cos 35 or about 0.82.
// That is far below the 0.9999 the test asks for, so a kept and a dropped rotation cannot be
// confused.
const glm::quat TURNED = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0));
// The constructor takes w first, so this is no rotation.
const glm::quat IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};

// One row of the table. The path has no ".json", which the test adds to read the file.
// keepsRotation is true for the calls that are given TURNED; the others take only a position, and
// their object must come out unturned.
struct Creation {
    const char* path;
    std::function<ink::Entity*()> create;
    bool keepsRotation;
};

// Every operation of the factory with the path it must read, plus the paths callers pass in
// themselves: the game has no other way to create these objects, so each must exist in content.
const std::vector<Creation>& Table() {
    // Built once, on the first call, so the returned reference stays valid. A new factory
    // operation is not covered until it has a row here.
    static const std::vector<Creation> table = {
        {"Game/BloodImpact", [] { return GameFactory::CreateBloodImpact(AT, TURNED); }, true},
        {"Game/BulletImpact", [] { return GameFactory::CreateBulletImpact(AT, TURNED); }, true},
        {"Game/Ragdoll", [] { return GameFactory::CreateRagdoll(AT, TURNED); }, true},
        {"Game/SpiderRagdoll", [] { return GameFactory::CreateSpiderRagdoll(AT, TURNED); }, true},
        {"Game/WeaponPickups/PickupPistol1",
         [] { return GameFactory::CreateWeaponPickup(WeaponTypes::Pistol1, AT); }, false},
        {"Game/WeaponPickups/PickupPistol2",
         [] { return GameFactory::CreateWeaponPickup(WeaponTypes::Pistol2, AT); }, false},
        {"Game/WeaponPickups/PickupMachineGun",
         [] { return GameFactory::CreateWeaponPickup(WeaponTypes::MachineGun, AT); }, false},
        {"Game/WeaponPickups/PickupShotgun",
         [] { return GameFactory::CreateWeaponPickup(WeaponTypes::Shotgun, AT); }, false},
        {"Game/WeaponPickups/PickupAk47",
         [] { return GameFactory::CreateWeaponPickup(WeaponTypes::Ak47, AT); }, false},
        {"Game/WeaponPickups/PickupUzi",
         [] { return GameFactory::CreateWeaponPickup(WeaponTypes::Uzi, AT); }, false},
        {"Game/WeaponPickups/PickupM16",
         [] { return GameFactory::CreateWeaponPickup(WeaponTypes::M16, AT); }, false},
        {"Game/WeaponPickups/PickupGrenade",
         [] { return GameFactory::CreateWeaponPickupGrenade(AT); }, false},
        {"Game/WeaponPickups/PickupWaterGun",
         [] { return GameFactory::CreateWeaponPickupWaterGun(AT); }, false},
        {"Game/WeaponPickups/PickupFlamethrower",
         [] { return GameFactory::CreateWeaponPickupFlamethrower(AT); }, false},
        {"Game/WeaponPickups/SpawnPickup", [] { return GameFactory::CreatePickupSpawnEffect(AT); },
         false},
        {"Game/Pickup", [] { return GameFactory::CreatePickupEffect(AT); }, false},
        {"Game/Enemy", [] { return GameFactory::CreateEnemy(AT); }, false},
        {"Game/EnemyWaterGun", [] { return GameFactory::CreateEnemyWaterGun(AT); }, false},
        {"Game/EnemyMelee", [] { return GameFactory::CreateEnemyMelee(AT); }, false},
        {"Game/Spider", [] { return GameFactory::CreateEnemySpider(AT); }, false},
        {"Game/LavaBall", [] { return GameFactory::CreateLavaBall(AT); }, false},
        {"Game/ExplosionLavaBall", [] { return GameFactory::CreateLavaBallExplosion(AT); }, false},
        {"Game/ExplosionGrenade", [] { return GameFactory::CreateGrenadeExplosion(AT); }, false},
        {"Game/StickmanAppearFx", [] { return GameFactory::CreateStickmanAppearFx(AT); }, false},
        {"Game/Grenade", [] { return GameFactory::CreateGameObject("Game/Grenade", AT); }, false},
        {"Game/WaterFiringFxImpact",
         [] { return GameFactory::CreateGameObject("Game/WaterFiringFxImpact", AT); }, false},
        {"Game/FlamethrowerFxImpact",
         [] { return GameFactory::CreateGameObject("Game/FlamethrowerFxImpact", AT); }, false},
        {"Sounds/Pistol", [] { return GameFactory::CreateGameObject("Sounds/Pistol", AT); }, false},
        {"Sounds/Shotgun", [] { return GameFactory::CreateGameObject("Sounds/Shotgun", AT); },
         false},
    };
    return table;
}

// The game's content in a standard world with every engine system and every type.
class GameFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The caller's own object: a created object must not end up under it.
        caller = world.CreateEntity("Caller");
        // Under this parent, an object given AT as its local position would end up at (12, 10.5,
        // 7), so the position check would catch it as well as the parent check.
        caller->GetTransform().SetPosition({9, 9, 9});
    }

    // Must stay declared before world, which is bound to this engine's world during construction.
    ink::StandardWorld engine{ink::WorldSystems{}, RegisterGameTypes};
    ink::World& world = engine.GetWorld();
    ink::Entity* caller = nullptr;
};

TEST_F(GameFactoryTest, EveryPathCreatesItsTemplateAtTheTopWhereAsked) {
    for (const Creation& c : Table()) {
        // Read separately from the factory, so a call that loads some other template is caught by
        // its name even though it creates an object.
        const std::optional<nlohmann::json> file =
            ink::Resources::ReadJson(std::string(c.path) + ".json");
        ink::Entity* e = c.create();
        if (!file || !e) {
            // Records the failure and goes on, so one run lists every path that is broken.
            ADD_FAILURE() << c.path << " cannot be created";
            continue;
        }
        EXPECT_EQ(e->Name(), file->value("name", "")) << c.path;
        EXPECT_EQ(e->Parent(), nullptr) << c.path;
        EXPECT_LT(glm::distance(e->GetTransform().Position(), AT), 1e-4f) << c.path;
        const glm::quat expected = c.keepsRotation ? TURNED : IDENTITY;
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation. A limit of 0.9999 allows about 1.6 degrees of error.
        EXPECT_GT(std::abs(glm::dot(e->GetTransform().Rotation(), expected)), 0.9999f) << c.path;
        world.Destroy(e);
    }
    world.Frame(1.0f / 60.0f);
}

TEST_F(GameFactoryTest, AMissingTemplateIsReportedWithItsPathAndGivesNothing) {
    // The errors are expected, so they are kept quiet; the last line can still be read. The checks
    // below are EXPECTs, which carry on after a failure, so the log is always turned back on. A
    // failed ASSERT would return first and leave it quiet for later tests.
    ink::Log::SetQuiet(true);
    const size_t before = world.EntityCount();
    EXPECT_EQ(GameFactory::CreateGameObject("Game/NoSuchThing", AT), nullptr);
    // The quotes are part of the search, so the message must hold the whole path and not just a
    // longer one that contains it.
    EXPECT_NE(ink::Log::LastLine().find("\"Game/NoSuchThing\""), std::string::npos)
        << ink::Log::LastLine();
    // A weapon without a pick-up template (the spawners never draw it) fails the same way.
    EXPECT_EQ(GameFactory::CreateWeaponPickup(WeaponTypes::Sniper, AT), nullptr);
    EXPECT_NE(ink::Log::LastLine().find("\"Game/WeaponPickups/PickupSniper\""), std::string::npos)
        << ink::Log::LastLine();
    ink::Log::SetQuiet(false);
    // A failed creation must not leave a half-built entity behind.
    EXPECT_EQ(world.EntityCount(), before);
}

// Far figures are posed every few frames, so what the game reads of an animated figure (its hit
// boxes, the bodies the physics moves) must not hang from its bones: they keep the exact pose by
// sitting on the figure's root.
TEST_F(GameFactoryTest, NoColliderOrBodyHangsFromAFiguresBones) {
    std::vector<Creation> figures = Table();
    figures.push_back(
        {"Game/Player", [] { return GameFactory::CreateGameObject("Game/Player", AT); }, false});
    int bones = 0;
    for (const Creation& c : figures) {
        ink::Entity* e = c.create();
        ASSERT_TRUE(e) << c.path;
        if (e->GetComponentsInChildren<ink::ClipAnimation>(true).empty()) {
            world.Destroy(e);  // a rag doll: its bones are bodies, and nothing poses them
            continue;
        }
        for (const ink::RigBone* bone : e->GetComponentsInChildren<ink::RigBone>(true)) {
            ++bones;
            const ink::Entity& at = bone->GetEntity();
            EXPECT_TRUE(at.GetComponentsInChildren<ink::Collider>(true).empty())
                << c.path << ": a collider under " << at.Name();
            EXPECT_TRUE(at.GetComponentsInChildren<ink::Rigidbody>(true).empty())
                << c.path << ": a body under " << at.Name();
        }
        world.Destroy(e);
    }
    EXPECT_GT(bones, 0);
    world.Frame(1.0f / 60.0f);
}

// The factory puts what it creates upright, so an effect that should rise turns its emitters
// on a child. Each of these bursts upward and is gone once its particles are.
TEST_F(GameFactoryTest, RisingEffectsEmitUpwardAndGoAway) {
    const std::pair<const char*, std::function<ink::Entity*()>> effects[] = {
        {"Game/StickmanAppearFx", [] { return GameFactory::CreateStickmanAppearFx(AT); }},
        {"Game/WeaponPickups/SpawnPickup", [] { return GameFactory::CreatePickupSpawnEffect(AT); }},
    };
    for (const auto& [path, create] : effects) {
        SCOPED_TRACE(path);
        ink::Entity* e = create();
        ASSERT_TRUE(e);
        // The effect is expected to destroy itself, so the test follows it by handle.
        const ink::Handle<ink::Entity> created(e);
        const auto emitters = e->GetComponentsInChildren<ink::ParticleSystem>();
        // Without this, an effect with no emitters would pass the loop below unchecked.
        ASSERT_FALSE(emitters.empty());
        for (const ink::ParticleSystem* p : emitters) {
            // The y of a unit vector above 0.99 means within about 8 degrees of straight up.
            EXPECT_GT(p->GetTransform().Forward().y, 0.99f) << p->GetEntity().Name();
        }
        // 180 frames of 1/60 s are 3 s; the loop ends early once the effect has gone.
        for (int frame = 0; frame < 180 && created; ++frame) {
            world.Frame(1.0f / 60.0f);
        }
        EXPECT_FALSE(created) << "still there after 3 s";
    }
}

}  // namespace
