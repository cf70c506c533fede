/*
 * Checks what happens when something touches a weapon, grenade or health pick-up. The arena holds
 * one loose weapon, one grenade spawner and one health spawner, set 10 units apart so that a body
 * meets one at a time. Some tests move a body into the trigger and let physics report it; others
 * call the trigger handler directly, which needs no frame and no particular position. Results are
 * read from GameModel's static fields, from a log subscribed to the collect event, and from the
 * effect objects left in the world.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/world/HealthPickup.h"
#include "game/world/HealthSpawner.h"
#include "game/world/WeaponPickup.h"
#include "game/world/WeaponPickupGrenade.h"
#include "game/world/WeaponSpawner.h"
#include "tests/game/world/SpawnFixture.h"

namespace {

// What the weapon view and the HUD see when a weapon is collected.
class CollectLog {
public:
    // The event is static and outlives this object, so the destructor has to unsubscribe;
    // otherwise a later pick-up would call into a dead log.
    CollectLog() { GameModel::OnCollectWeapon.Subscribe(this, &CollectLog::Collected); }
    ~CollectLog() { GameModel::OnCollectWeapon.Unsubscribe(this, &CollectLog::Collected); }
    // The subscription is tied to `this`. A copy would never be subscribed, yet its destructor
    // would still try to unsubscribe.
    CollectLog(const CollectLog&) = delete;
    CollectLog& operator=(const CollectLog&) = delete;

    // `argument` is the weapon the event passed and `held` the one GameModel still named at that
    // moment; comparing them shows whether the event comes before or after the switch.
    struct Seen {
        WeaponTypes argument;
        WeaponTypes held;
    };
    std::vector<Seen> seen;

private:
    void Collected(WeaponTypes weapon) { seen.push_back({weapon, GameModel::ActiveWeapon}); }
};

class PickupTest : public SpawnFixture {
protected:
    void SetUp() override {
        SpawnFixture::SetUp();
        // The effect object is named PickupFx although its template is Game/Pickup; the tests
        // count effects by that name.
        Write("Game/Pickup", R"({"name": "PickupFx"})");
        Write("Game/WeaponPickups/SpawnPickup", R"({"name": "SpawnPickup"})");
        for (const char* weapon : {"Pistol1", "Ak47"}) {
            WritePickup(std::string("Pickup") + weapon, "WeaponPickup",
                        std::string(R"(, "_weaponType": ")") + weapon + "\"");
        }
        WritePickup("PickupGrenade", "WeaponPickupGrenade", "");
        LoadScene("Arena", R"({"entities": [
            {"name": "Loose", "position": [0, 0.5, 0], "children": [
                {"template": "Game/WeaponPickups/PickupAk47"}]},
            {"name": "Spawner", "position": [10, 0.5, 0], "components": [
                {"type": "WeaponSpawner", "_isGrenade": true, "_minDistanceFromPlayer": 1000}]},
            {"name": "Medic", "position": [-10, 0.5, 0],
             "components": [{"type": "HealthSpawner", "_health": "@Kit"}],
             "children": [{"name": "Kit", "active": false, "components": [
                {"type": "BoxCollider", "isTrigger": true},
                {"type": "HealthPickup"}]}]}
        ]})");
        // This frame lets the grenade spawner fill itself: one test takes the bundle without
        // running a frame of its own.
        Run(FRAME);
    }
    // `extra` is pasted straight after the quoted type, so it must be empty or begin with a comma,
    // as in: , "_weaponType": "Ak47".
    void WritePickup(const std::string& name, const std::string& type, const std::string& extra) {
        Write("Game/WeaponPickups/" + name, R"({"name": ")" + name + R"(", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
            {"type": ")" + type + "\"" + extra + "}]}");
    }
    // These look the object up again on every call, so a pick-up that was destroyed comes back as
    // null instead of a stale pointer. Kit is found while inactive too, which lets tests switch it
    // on again.
    ink::Entity* Ak47() const { return world.Find("Loose")->Find("PickupAk47"); }
    ink::Entity* Grenades() const { return world.Find("Spawner")->Find("PickupGrenade"); }
    ink::Entity* Kit() const { return world.Find("Medic")->Find("Kit"); }

    // Stands for a physics contact without a step, so two touches can follow each other with no
    // frame between them.
    static void Touch(ink::Entity* pickup, ink::Entity* by) {
        pickup->GetComponent<Pickup>()->OnTriggerEnter(*by->GetComponent<ink::Collider>());
    }
};

TEST_F(PickupTest, WalkingIntoAWeaponGivesItWithAFullMagazine) {
    CollectLog log;
    // A weapon other than the Ak47 is put in hand first, so that the log can tell old from new.
    GameModel::ActiveWeapon = WeaponTypes::Pistol1;
    // He starts 4 units away and runs a few frames there, so that the move onto the weapon counts
    // as entering the trigger.
    ink::Entity* player = MakePlayer(glm::vec3(0, 0.5f, -4));
    Run(0.1f);
    ASSERT_NE(Ak47(), nullptr);
    player->GetTransform().SetPosition(glm::vec3(0, 0.5f, 0));
    Run(0.1f);

    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0].argument, WeaponTypes::Ak47);
    // Handlers still see the weapon held until now.
    EXPECT_EQ(log.seen[0].held, WeaponTypes::Pistol1);
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Ak47);
    EXPECT_FLOAT_EQ(GameModel::Ammo, WeaponsModel::WeaponsMaxAmmoDict.at(WeaponTypes::Ak47));
    EXPECT_EQ(Ak47(), nullptr);
    ASSERT_EQ(Named("PickupFx").size(), 1u);
    // The pick-up lay at height 0.5, so its effect appears half a unit above it.
    EXPECT_EQ(Named("PickupFx")[0]->GetTransform().Position(), glm::vec3(0, 1.0f, 0));
}

TEST_F(PickupTest, APistolIsCollectedWithoutAmmunition) {
    CollectLog log;
    // Starting from 40 proves that the pistol sets the ammunition to zero instead of leaving it
    // alone.
    GameModel::Ammo = 40.0f;
    ink::Entity* pistol = world.Instantiate("Game/WeaponPickups/PickupPistol1");
    Touch(pistol, MakePlayer(glm::vec3(30, 0, 0)));
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::Pistol1);
    EXPECT_FLOAT_EQ(GameModel::Ammo, 0.0f);
}

TEST_F(PickupTest, GrenadesComeInThreesOrFours) {
    ink::Entity* player = MakePlayer(glm::vec3(30, 0, 0));
    // Collects the distinct gains. The set must equal {3, 4}, so a 5 fails the test and so does a
    // value that never turns up in 40 tries; the fixture's fixed seed makes the outcome
    // repeatable.
    std::set<int> gains;
    for (int i = 0; i < 40; ++i) {
        ink::Entity* bundle = world.Instantiate("Game/WeaponPickups/PickupGrenade");
        const int before = GameModel::GrenadeCount;
        Touch(bundle, player);
        gains.insert(GameModel::GrenadeCount - before);
        Run(FRAME);
    }
    EXPECT_EQ(gains, (std::set<int>{3, 4}));
}

struct HealCase {
    float before;
    float lowest;
    float highest;
};

// The autopilot reads the pick-ups lying about from the list they keep themselves: it must
// hold exactly those a player could walk into, whatever showed, hid or was taken.
TEST_F(PickupTest, TheListOfPickupsHoldsExactlyThoseLyingAbout) {
    const auto lying = [&] {
        std::set<ink::Entity*> out;
        for (Pickup* p : Pickup::Live()) {
            // The live list is shared by all worlds, and a taken pick-up may stay on it until its
            // destruction is carried out, so both kinds are filtered out.
            if (&p->GetWorld() == &world && !p->GetEntity().IsDestroying()) {
                out.insert(&p->GetEntity());
            }
        }
        return out;
    };
    using Set = std::set<ink::Entity*>;
    Run(2.0f);  // the spawners' pick-ups appear
    ASSERT_NE(Grenades(), nullptr);
    Kit()->SetActive(false);
    EXPECT_EQ(lying(), (Set{Ak47(), Grenades()}));
    Kit()->SetActive(true);
    EXPECT_EQ(lying(), (Set{Ak47(), Grenades(), Kit()}));
    ink::Entity* player = MakePlayer(glm::vec3(30, 0, 0));
    Touch(Kit(), player);  // a kit hides for its spawner to show again
    Touch(Ak47(), player);
    EXPECT_EQ(lying(), (Set{Grenades()}));
    Run(FRAME);
    EXPECT_EQ(Ak47(), nullptr);
    EXPECT_EQ(lying(), (Set{Grenades()}));
}

TEST_F(PickupTest, AHealthKitHealsUpToFullAndNoFurther) {
    ink::Entity* player = MakePlayer(glm::vec3(30, 0, 0));
    for (const HealCase& c :
         {HealCase{0.9f, 1.0f, 1.0f}, HealCase{0.2f, 0.5f, 1.0f}, HealCase{-0.3f, 0.0f, 0.5f}}) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            // Ten known seeds vary the amount healed, and a failure can be repeated.
            ink::Random::Seed(seed);
            GameModel::SetHealth(c.before);
            // The touch of the previous round hid the kit, so it has to be shown again first.
            Kit()->SetActive(true);
            Touch(Kit(), player);
            EXPECT_GE(GameModel::Health(), c.lowest - 1e-6f) << c.before;
            EXPECT_LE(GameModel::Health(), c.highest + 1e-6f) << c.before;
            EXPECT_FALSE(Kit()->ActiveSelf());
        }
    }
}

TEST_F(PickupTest, AnythingElseThatWalksInUsesAPickupUpAndGetsNothing) {
    CollectLog log;
    MakePlayer(glm::vec3(30, 0, 0));
    ink::Entity* enemy = MakeMover("Enemy", "Enemy", glm::vec3(0, 0.5f, -4));
    // Half health leaves room for a heal to show if the enemy's touch gave one by mistake.
    GameModel::SetHealth(0.5f);
    Run(0.1f);

    enemy->GetTransform().SetPosition(glm::vec3(0, 0.5f, 0));
    Run(0.1f);
    EXPECT_EQ(Ak47(), nullptr);
    EXPECT_TRUE(log.seen.empty());
    EXPECT_EQ(GameModel::ActiveWeapon, WeaponTypes::None);

    ASSERT_NE(Grenades(), nullptr);
    enemy->GetTransform().SetPosition(glm::vec3(10, 0.5f, 0));
    Run(0.1f);
    EXPECT_EQ(Grenades(), nullptr);
    EXPECT_EQ(GameModel::GrenadeCount, 0);
    EXPECT_TRUE(world.Find("Spawner")->GetComponent<WeaponSpawner>()->IsEmpty());

    ASSERT_TRUE(Kit()->ActiveSelf());
    enemy->GetTransform().SetPosition(glm::vec3(-10, 0.5f, 0));
    Run(0.1f);
    EXPECT_FALSE(Kit()->ActiveSelf());
    EXPECT_FLOAT_EQ(GameModel::Health(), 0.5f);
    EXPECT_TRUE(world.Find("Medic")->GetComponent<HealthSpawner>()->IsEmpty());
    EXPECT_TRUE(Named("PickupFx").empty());
}

TEST_F(PickupTest, TwoCollidersInOneStepTakeAPickupOnce) {
    ink::Entity* player = MakePlayer(glm::vec3(30, 0, 0));
    ink::Entity* bundle = Grenades();
    Touch(bundle, player);
    const int first = GameModel::GrenadeCount;
    // The bundle is still in memory because no frame has run, so the pick-up itself has to
    // remember that it was taken.
    Touch(bundle, player);
    EXPECT_EQ(GameModel::GrenadeCount, first);
    EXPECT_EQ(Named("PickupFx").size(), 1u);

    // From 0.1 even a heal of 0.8 ends at 0.9, so a second heal could not hide behind the cap at
    // full health.
    GameModel::SetHealth(0.1f);
    Touch(Kit(), player);
    const float healed = GameModel::Health();
    Touch(Kit(), player);
    EXPECT_FLOAT_EQ(GameModel::Health(), healed);
}

}  // namespace
