/*
 * Checks the spawners that put down weapon and health pick-ups and refill them after they are
 * taken. A weapon spawner creates its pick-up as a child entity, while a health spawner switches
 * an existing child on and off, so the tests look at children in one case and at the active flag
 * in the other. Refilling needs the timer to run out and then a distance rule to be met: the
 * weapon spawner waits for the player to come near, the health spawner for the player to be far
 * enough away. Random draws are checked by their frequency over many spawners or repeated calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "game/world/HealthPickup.h"
#include "game/world/HealthSpawner.h"
#include "game/world/WeaponPickup.h"
#include "game/world/WeaponSpawner.h"
#include "tests/game/world/SpawnFixture.h"

namespace {

class ItemSpawnerTest : public SpawnFixture {
protected:
    void SetUp() override {
        SpawnFixture::SetUp();
        Write("Game/Pickup", R"({"name": "PickupFx"})");
        Write("Game/WeaponPickups/SpawnPickup", R"({"name": "SpawnPickup"})");
        // Every weapon type gets a template, even those that must not be drawn. A wrong draw then
        // shows up by name in the counts.
        for (WeaponTypes weapon : ALL_WEAPON_TYPES) {
            WritePickup("Pickup" + ToString(weapon), "WeaponPickup",
                        R"(, "_weaponType": ")" + ToString(weapon) + "\"");
        }
        WritePickup("PickupGrenade", "WeaponPickupGrenade", "");
        // Differs by one capital from a name built out of the type "Watergun", so the tests can
        // tell the two templates apart.
        WritePickup("PickupWaterGun", "WeaponPickup", R"(, "_weaponType": "Watergun")");
        WritePickup("PickupFlamethrower", "WeaponPickup", R"(, "_weaponType": "Flamethrower")");
    }
    // The extra fields go directly after the type, so they have to bring their own leading comma.
    void WritePickup(const std::string& name, const std::string& type, const std::string& extra) {
        Write("Game/WeaponPickups/" + name, R"({"name": ")" + name + R"(", "components": [
            {"type": "BoxCollider", "isTrigger": true},
            {"type": ")" + type + "\"" + extra + "}]}");
    }

    // `count` weapon spawners with the same settings; each puts its first pick-up down when it
    // starts. Returns how often each pick-up came up.
    std::map<std::string, int> FirstPickups(int count, const std::string& fields) {
        std::string entities;
        for (int i = 0; i < count; ++i) {
            entities += (i ? ", " : "") + std::string(R"({"name": "S)") + std::to_string(i) +
                        R"(", "position": [)" + std::to_string(3 * i) +
                        R"(, 0, 0], "components": [{"type": "WeaponSpawner")" +
                        (fields.empty() ? "" : ", " + fields) + "}]}";
        }
        LoadScene("Spawners", R"({"entities": [)" + entities + "]}");
        // One frame is enough for the spawners to start and put their first pick-ups down.
        Run(FRAME);
        std::map<std::string, int> seen;
        for (int i = 0; i < count; ++i) {
            ink::Entity* spawner = world.Find("S" + std::to_string(i));
            EXPECT_EQ(spawner->Children().size(), 1u);
            for (ink::Entity* pickup : spawner->Children()) {
                ++seen[pickup->Name()];
                EXPECT_EQ(pickup->GetTransform().Position(), spawner->GetTransform().Position());
            }
        }
        // The appearance effect must come exactly once per spawner. Loading a new scene for each
        // call keeps earlier effects out of the count.
        EXPECT_EQ(Named("SpawnPickup").size(), static_cast<size_t>(count));
        return seen;
    }
};

TEST_F(ItemSpawnerTest, TheWeaponDrawFavoursTheM16AndHandsOutNoSniperOrNothing) {
    const int count = 800;
    std::map<std::string, int> seen = FirstPickups(count, "");
    for (const char* never : {"PickupNone", "PickupSniper", "PickupWatergun", "PickupFlamethrower",
                              "PickupWaterGun", "PickupGrenade"}) {
        EXPECT_EQ(seen.count(never), 0u) << never;
    }
    // Seven kinds share eight equal parts, of which the M16 holds two. This is checked before
    // operator[] is used, as that could add entries to the map.
    EXPECT_EQ(seen.size(), 7u);
    // With 800 draws the standard deviation of this share is about 0.015, so 0.05 allows more than
    // three of them.
    EXPECT_NEAR(seen["PickupM16"] / double(count), 2.0 / 8.0, 0.05);
    EXPECT_NEAR(seen["PickupPistol1"] / double(count), 1.0 / 8.0, 0.04);

    seen = FirstPickups(count, R"("_allowPistols": false)");
    EXPECT_EQ(seen.count("PickupPistol1") + seen.count("PickupPistol2"), 0u);
    EXPECT_EQ(seen.size(), 5u);
    // Without pistols five kinds remain, and the Ak47's share is 3/8: its own eighth plus the two
    // that the pistols had.
    EXPECT_NEAR(seen["PickupAk47"] / double(count), 3.0 / 8.0, 0.05);
}

struct KindCase {
    const char* fields;
    const char* pickup;
};

// Two cases set two switches at once to show which wins: grenade before water gun, and water gun
// before flamethrower. The last shows that a fixed kind is not disturbed by the pistol setting.
TEST_F(ItemSpawnerTest, TheKindSwitchesFixThePickupInTheirOrder) {
    for (const KindCase& c :
         {KindCase{R"("_isGrenade": true, "_isWatergun": true)", "PickupGrenade"},
          KindCase{R"("_isWatergun": true, "_isFlamethrower": true)", "PickupWaterGun"},
          KindCase{R"("_isFlamethrower": true, "_allowPistols": false)", "PickupFlamethrower"}}) {
        SCOPED_TRACE(c.fields);
        const std::map<std::string, int> seen = FirstPickups(30, c.fields);
        // Comparing the whole map also rules out any other pick-up among the thirty.
        EXPECT_EQ(seen, (std::map<std::string, int>{{c.pickup, 30}}));
    }
}

TEST_F(ItemSpawnerTest, AnEmptyWeaponSpawnerWaitsWholeSecondsThenForThePlayerToComeClose) {
    LoadScene("Arena", R"({"entities": [{"name": "S", "components": [
        {"type": "WeaponSpawner", "_minDistanceFromPlayer": 20}]}]})");
    Run(FRAME);
    WeaponSpawner* spawner = world.Find("S")->GetComponent<WeaponSpawner>();
    std::set<int> timers;
    // The range has 40 whole values with both ends included. After 600 draws the chance that one
    // of them is still missing is about one in 100,000.
    for (int i = 0; i < 600; ++i) {
        spawner->StartEmpty();
        EXPECT_EQ(spawner->Timer(), std::floor(spawner->Timer()));
        timers.insert(static_cast<int>(spawner->Timer()));
    }
    EXPECT_EQ(*timers.begin(), WeaponSpawner::EMPTY_SECONDS_MIN);
    EXPECT_EQ(*timers.rbegin(), WeaponSpawner::EMPTY_SECONDS_MAX);
    EXPECT_EQ(timers.size(), 40u);

    // Taken by the player, who then stands 25 away.
    ink::Entity* player = MakePlayer(glm::vec3(0, 0, 0));
    // The player stands on the pick-up, so it is collected and the spawner starts a new wait.
    Run(0.1f);
    EXPECT_TRUE(world.Find("S")->Children().empty());
    EXPECT_TRUE(spawner->IsEmpty());
    player->GetTransform().SetPosition(glm::vec3(25, 0, 0));
    // Two seconds beyond the timer, so what still holds the pick-up back is the distance of 25,
    // more than the permitted 20.
    Run(spawner->Timer() + 2.0f);
    EXPECT_TRUE(world.Find("S")->Children().empty());

    // Without a player it waits too.
    world.Destroy(player);
    Run(1.0f);
    EXPECT_TRUE(world.Find("S")->Children().empty());

    MakePlayer(glm::vec3(15, 0, 0));
    // At 15 the player is within range and the timer ran out long ago, so a single frame must
    // bring the pick-up.
    Run(FRAME);
    EXPECT_EQ(world.Find("S")->Children().size(), 1u);
    EXPECT_FALSE(spawner->IsEmpty());
}

struct HealthWaitCase {
    const char* what;
    const char* fields;
    bool shownWhileNear;
};

TEST_F(ItemSpawnerTest, AHealthKitComesBackAfterItsTimerAndItsDistanceRule) {
    const HealthWaitCase cases[] = {
        {"no distance rule", R"("_timerMin": 2, "_timerMax": 4)", true},
        {"distance rule", R"("_timerMin": 2, "_timerMax": 4, "_useMinDistance": true,
                             "_minDistance": 30)",
         false},
    };
    for (const HealthWaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScene("Arena", std::string(R"({"entities": [{"name": "Medic", "components": [
            {"type": "HealthSpawner", "_health": "@Kit", )") +
                               c.fields + R"(}],
            "children": [{"name": "Kit", "active": false, "components": [
                {"type": "BoxCollider", "isTrigger": true}, {"type": "HealthPickup"}]}]}]})");
        Run(FRAME);
        // Looked up through its parent, because the world's own lookup skips inactive objects and
        // the kit is hidden for part of the test.
        ink::Entity* kit = world.Find("Medic")->Find("Kit");
        HealthSpawner* spawner = world.Find("Medic")->GetComponent<HealthSpawner>();
        EXPECT_TRUE(kit->ActiveSelf());

        ink::Entity* player = MakePlayer(glm::vec3(0, 0, 0));
        Run(0.1f);
        EXPECT_FALSE(kit->ActiveSelf());
        ASSERT_TRUE(spawner->IsEmpty());
        // The kit was taken at some point in the last 0.1 seconds, so the timer may already be
        // slightly below its drawn minimum.
        EXPECT_GE(spawner->Timer(), 2.0f - 0.2f);
        EXPECT_LE(spawner->Timer(), 4.0f);

        // Standing 10 away, by the kit's spot.
        player->GetTransform().SetPosition(glm::vec3(10, 0, 0));
        // Longer than the longest wait of 4 seconds, so from here on the distance rule decides
        // alone.
        Run(4.5f);
        EXPECT_EQ(kit->ActiveSelf(), c.shownWhileNear);
        // The rest concerns a kit that is still held back, which the case without a distance rule
        // does not have.
        if (c.shownWhileNear) {
            continue;
        }
        world.Destroy(player);
        Run(1.0f);
        // A missing player does not count as a distant one: the kit stays away.
        EXPECT_FALSE(kit->ActiveSelf());
        // 31 is just beyond the required 30, and the timer is already over, so the kit returns
        // within one frame.
        MakePlayer(glm::vec3(31, 0, 0));
        Run(FRAME);
        EXPECT_TRUE(kit->ActiveSelf());
        EXPECT_FALSE(spawner->IsEmpty());
    }
}

}  // namespace
