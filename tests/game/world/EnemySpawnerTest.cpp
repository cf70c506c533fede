/*
 * Checks when, where and with which settings enemies are spawned. Each test writes entity
 * templates, loads a scene with one spawner and named spawn points, and plays it in fixed frames.
 * A spawn has two stages: the timer is renewed and an effect appears, then the enemy follows after
 * SPAWN_DELAY, so tests that count enemies run on for a moment first. The draws are random, so
 * expectations are either limits that hold for any draw or use enough draws to make a chance
 * failure very unlikely.
 */
#include "game/world/EnemySpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "game/enemies/EnemyStickman.h"
#include "game/enemies/EnemyStickmanMelee.h"
#include "tests/game/world/SpawnFixture.h"

namespace {

// The same place as the scene's Far child. The arena is given no position of its own, so the
// children's local positions are compared as world positions.
const glm::vec3 FAR{50, 0, 0};

class EnemySpawnerTest : public SpawnFixture {
protected:
    void SetUp() override {
        SpawnFixture::SetUp();
        Write("Game/StickmanAppearFx", R"({"name": "AppearFx"})");
        // What the gunmen leave about when they shoot the player and when it dies.
        for (const char* effect : {"BloodImpact", "BulletImpact", "Ragdoll"}) {
            Write(std::string("Game/") + effect, R"({"name": "Effect"})");
        }
        // The templates carry different names so that Named can count the spawned enemies by kind.
        Write("Game/Enemy", R"({"name": "Enemy", "components": [{"type": "EnemyStickman"}]})");
        Write("Game/EnemyWaterGun", R"({"name": "EnemyWaterGun", "components": [
            {"type": "EnemyStickman", "_increaseShootRadiusWithKills": false}]})");
        Write("Game/EnemyMelee",
              R"({"name": "EnemyMelee", "components": [{"type": "EnemyStickmanMelee"}]})");
    }

    // The arena is named as the survival host, where the gunmen's radius grows with kills.
    EnemySpawner* MakeSpawner(const std::string& fields, const std::string& positions) {
        // Loads a new scene on every call, so a spawner or player from an earlier call must not be
        // used afterwards. The fields are bare JSON without a leading comma; one is added when
        // there are any. Near and Near2 lie 5 and 10 from the origin, where the tests put the
        // player.
        LoadScene("Survival", R"({"entities": [{"name": "Arena",
            "components": [{"type": "EnemySpawner", "_positions": )" +
                                  positions + (fields.empty() ? "" : ", ") + fields + R"(}],
            "children": [{"name": "Near", "position": [5, 0, 0]},
                         {"name": "Near2", "position": [0, 0, 10]},
                         {"name": "Far", "position": [50, 0, 0]}]}]})");
        return world.Find("Arena")->GetComponent<EnemySpawner>();
    }

    // Plays `seconds` and calls `onSpawn` at each spawn start, seen as the timer being renewed.
    template <class F>
    void EachSpawnStart(EnemySpawner& spawner, float seconds, float frame, F onSpawn) {
        // The timer counts down, so a rise from one frame to the next means it was drawn anew. The
        // callback runs in that same frame, while the timer still shows the drawn interval.
        // Intervals of zero produce no rise, so this helper cannot see them.
        float previous = spawner.Timer();
        for (float t = 0.0f; t < seconds; t += frame) {
            world.Frame(frame);
            if (spawner.Timer() > previous) {
                onSpawn();
            }
            previous = spawner.Timer();
        }
    }
};

TEST_F(EnemySpawnerTest, FirstSpawnComesASecondAfterLoadingAndTheEnemyFollowsItsEffect) {
    EnemySpawner* spawner = MakeSpawner("", R"(["@Far"])");
    MakePlayer(glm::vec3(0.0f));
    // Negative means not seen yet, so just the first sighting of each is recorded.
    float effectAt = -1.0f;
    float enemyAt = -1.0f;
    for (int frame = 0; frame < 120; ++frame) {
        world.Frame(FRAME);
        if (effectAt < 0.0f && !Named("AppearFx").empty()) {
            effectAt = ink::Time::TimeSinceLevelLoad();
        }
        if (enemyAt < 0.0f && !Named("Enemy").empty()) {
            enemyAt = ink::Time::TimeSinceLevelLoad();
        }
    }
    EXPECT_GT(effectAt, 1.0f);
    EXPECT_LT(effectAt, 1.0f + FRAME + 1e-4f);
    // The effect and the enemy are both noticed at frame ends, hence the tolerance of one frame.
    EXPECT_NEAR(enemyAt - effectAt, EnemySpawner::SPAWN_DELAY, FRAME + 1e-4f);
    ASSERT_EQ(Named("AppearFx").size(), 1u);
    ASSERT_EQ(Named("Enemy").size(), 1u);
    EXPECT_EQ(Named("AppearFx")[0]->GetTransform().Position(), FAR);
    EXPECT_EQ(Named("Enemy")[0]->GetTransform().Position(), FAR);
    // With no type list every enemy is a gunman.
    EXPECT_EQ(spawner->enemyType, EnemyTypes::StickmanGun);
    // The default draw is 10 to 19 whole seconds. The loop plays two seconds and the spawn came
    // after the first, so at most about one second has been counted off.
    EXPECT_GE(spawner->Timer(), 10.0f - 1.0f);
    EXPECT_LT(spawner->Timer(), 20.0f);
}

struct IntervalCase {
    const char* what;
    std::string fields;
    const char* positions;
    int kills;
    // Both bounds are values that must really occur, not just limits.
    int lowest;
    int highest;
};

TEST_F(EnemySpawnerTest, TheIntervalShortensWithKillsDownToItsFloor) {
    // The kills come off both ends of the range, the upper end is exclusive, and neither end goes
    // below the floor. With 12 kills, 20 to 30 becomes 8 to 18, so 8 to 17 is drawn. With 30 kills
    // both ends fall to the floor and 5 is the one value left. Nine kills turn the default 10 to
    // 20 into a range from the floor of 10 up to 11, which leaves 10.
    const IntervalCase cases[] = {
        {"defaults", "", "[]", 0, 10, 19},
        {"12 kills", R"("_timerRangeMin": 20, "_timerRangeMax": 30, "_timerFianlMin": 5)", "[]", 12,
         8, 17},
        {"30 kills", R"("_timerRangeMin": 20, "_timerRangeMax": 30, "_timerFianlMin": 5)", "[]", 30,
         5, 5},
        {"kills ignored",
         R"("_timerRangeMin": 20, "_timerRangeMax": 30, "_timerFianlMin": 5,
            "_decreaseTimerWithKills": false)",
         "[]", 30, 20, 29},
        {"defaults from the ninth kill", "", "[]", 9, 10, 10},
        {"positions but no player",
         R"("_timerRangeMin": 2, "_timerRangeMax": 4, "_timerFianlMin": 1)", R"(["@Far"])", 0, 2,
         3},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemySpawner* spawner = MakeSpawner(c.fields, c.positions);
        GameModel::Kills = c.kills;
        std::vector<int> intervals;
        // The longest frame the world allows keeps 3000 simulated seconds affordable. Even the
        // slowest case, averaging 24.5 seconds, yields about 120 draws, enough for both ends of a
        // ten-value range to turn up.
        EachSpawnStart(*spawner, 3000.0f, ink::World::MAX_FRAME_TIME,
                       [&] { intervals.push_back(static_cast<int>(spawner->Timer())); });
        ASSERT_GT(intervals.size(), 80u);
        EXPECT_EQ(*std::min_element(intervals.begin(), intervals.end()), c.lowest);
        EXPECT_EQ(*std::max_element(intervals.begin(), intervals.end()), c.highest);
        // Without positions or a player nothing appears; the timer still runs on.
        EXPECT_TRUE(Named("AppearFx").empty());
    }
}

TEST_F(EnemySpawnerTest, EnemiesAppearAwayFromThePlayer) {
    // The upper bound is exclusive, so this range always draws 1 and there is a spawn every
    // second.
    const std::string every = R"("_timerRangeMin": 1, "_timerRangeMax": 2, "_timerFianlMin": 1)";
    EnemySpawner* spawner = MakeSpawner(every, R"(["@Near", "@Far", "@Near2"])");
    MakePlayer(glm::vec3(0.0f));
    int spawns = 0;
    int far = 0;
    EachSpawnStart(*spawner, 60.0f, FRAME, [&] {
        ++spawns;
        // A near point only once the draws are used up.
        if (spawner->PendingPoint()->Name() == "Far") {
            ++far;
            EXPECT_LE(spawner->SpawnTries(), EnemySpawner::MAX_SPAWN_TRIES);
        } else {
            // A near point is accepted only as the last resort, so the count of draws must have
            // reached its limit.
            EXPECT_EQ(spawner->SpawnTries(), EnemySpawner::MAX_SPAWN_TRIES);
        }
    });
    EXPECT_GT(spawns, 45);
    // If the three points are equally likely, eight near draws in a row happen with a chance of
    // (2/3)^8, about 4 percent. The limit of 10 percent leaves room for luck.
    EXPECT_GT(far, spawns * 9 / 10);

    // With every position too close the spawner still spawns, at its eighth draw.
    spawner = MakeSpawner(every, R"(["@Near", "@Near2"])");
    // The new scene needs a player of its own.
    MakePlayer(glm::vec3(0.0f));
    std::set<std::string> used;
    spawns = 0;
    EachSpawnStart(*spawner, 20.0f, FRAME, [&] {
        ++spawns;
        EXPECT_EQ(spawner->SpawnTries(), EnemySpawner::MAX_SPAWN_TRIES);
        used.insert(spawner->PendingPoint()->Name());
    });
    // Stops new spawns, then gives the last enemy time to arrive. Otherwise the effects could
    // outnumber the enemies below.
    spawner->SetEnabled(false);
    Run(0.5f);
    EXPECT_GT(spawns, 15);
    EXPECT_EQ(used, (std::set<std::string>{"Near", "Near2"}));
    EXPECT_EQ(Named("AppearFx").size(), static_cast<size_t>(spawns));
    EXPECT_EQ(Named("Enemy").size(), static_cast<size_t>(spawns));
}

TEST_F(EnemySpawnerTest, TypesAreDrawnFromTheListAndSpidersOnlyShowTheEffect) {
    EnemySpawner* spawner = MakeSpawner(
        R"("_timerRangeMin": 1, "_timerRangeMax": 2, "_timerFianlMin": 1,
           "_enemyTypes": ["StickmanMelee", "Spider", "StickmanWaterGun"])",
        R"(["@Far"])");
    MakePlayer(glm::vec3(0.0f));
    std::map<EnemyTypes, int> drawn;
    EachSpawnStart(*spawner, 60.0f, FRAME, [&] { ++drawn[spawner->enemyType]; });
    Run(0.5f);
    // Checked before the lookups below, because operator[] on a map would add a type that was
    // never drawn.
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn.count(EnemyTypes::StickmanGun), 0u);
    EXPECT_EQ(Named("EnemyMelee").size(), static_cast<size_t>(drawn[EnemyTypes::StickmanMelee]));
    EXPECT_EQ(Named("EnemyWaterGun").size(),
              static_cast<size_t>(drawn[EnemyTypes::StickmanWaterGun]));
    EXPECT_TRUE(Named("Enemy").empty());
    // Spiders are included here although no enemy is counted for them: their spawn ends with the
    // effect.
    EXPECT_EQ(Named("AppearFx").size(),
              static_cast<size_t>(drawn[EnemyTypes::StickmanMelee] + drawn[EnemyTypes::Spider] +
                                  drawn[EnemyTypes::StickmanWaterGun]));
}

struct SetUpCase {
    const char* type;
    // Text rather than a bool, because it is pasted into the scene's JSON.
    const char* spawnerRadius;
    const char* created;
    bool radiusGrows;
};

TEST_F(EnemySpawnerTest, NewEnemiesTakeTheLocationsSettings) {
    const SetUpCase cases[] = {
        {"StickmanGun", "true", "Enemy", true},
        {"StickmanGun", "false", "Enemy", false},
        // The water gunman keeps its template's own radius rule.
        {"StickmanWaterGun", "true", "EnemyWaterGun", false},
    };
    for (const SetUpCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " with the spawner's radius switch " + c.spawnerRadius);
        MakeSpawner(std::string(R"("_enemyTypes": [")") + c.type +
                        R"("], "IncreaseShootRadiusWithKills": )" + c.spawnerRadius,
                    R"(["@Far"])");
        MakePlayer(glm::vec3(0.0f));
        // Set before the first spawn, which comes after one second, so the new enemy sees these
        // kills.
        GameModel::Kills = 20;
        // Long enough for the first spawn and its delay, yet too short for a second one with the
        // default interval, so exactly one enemy is expected.
        Run(1.5f);
        ASSERT_EQ(Named(c.created).size(), 1u);
        const EnemyStickman* enemy = Named(c.created)[0]->GetComponent<EnemyStickman>();
        // With 20 kills a growing radius has to reach at least 7 + 2 * 20 = 47; a fixed one must
        // stay below that.
        EXPECT_EQ(enemy->PlayerRadiusShoot() >= 7.0f + 2.0f * 20.0f, c.radiusGrows)
            << enemy->PlayerRadiusShoot();
    }

    MakeSpawner(R"("_enemyTypes": ["StickmanMelee"])", R"(["@Far"])");
    MakePlayer(glm::vec3(0.0f));
    Run(1.5f);
    ASSERT_EQ(Named("EnemyMelee").size(), 1u);
    EXPECT_FLOAT_EQ(Named("EnemyMelee")[0]->GetComponent<EnemyStickmanMelee>()->AttackRange(),
                    EnemySpawner::MELEE_ATTACK_RANGE);
}

// A spawn every frame from the first second on, so a second and a half makes a crowd. Each new
// stickman runs at a whole speed from the spawner's range (the brawler adds its kill bonus of
// 0.1 at no kills) and flees when hit as the location says; the water gunman keeps its
// template's own flight setting.
TEST_F(EnemySpawnerTest, NewStickmenRunAtSpeedsFromTheRangeAndFleeAsTheLocationSays) {
    // Replaces the fixture's plain templates, since speed is read from a NavAgent. The
    // "@.:NavAgent" reference points to the agent on the same entity.
    Write("Game/Enemy", R"({"name": "Enemy", "components": [{"type": "NavAgent"},
        {"type": "EnemyStickman", "_agent": "@.:NavAgent"}]})");
    Write("Game/EnemyWaterGun", R"({"name": "EnemyWaterGun", "components": [{"type": "NavAgent"},
        {"type": "EnemyStickman", "_agent": "@.:NavAgent", "_runsAway": true}]})");
    Write("Game/EnemyMelee", R"({"name": "EnemyMelee", "components": [{"type": "NavAgent"},
        {"type": "EnemyStickmanMelee", "_agent": "@.:NavAgent"}]})");
    struct Case {
        const char* type;
        const char* created;
        const char* runAway;
        bool flees;
        float speedBonus;
    };
    const Case cases[] = {
        {"StickmanGun", "Enemy", "true", true, 0.0f},
        {"StickmanGun", "Enemy", "false", false, 0.0f},
        {"StickmanMelee", "EnemyMelee", "true", true, 0.1f},
        {"StickmanMelee", "EnemyMelee", "false", false, 0.1f},
        {"StickmanWaterGun", "EnemyWaterGun", "false", true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " with EnemiesRunAway " + c.runAway);
        // Upper bounds are exclusive here too: the interval is always 0, and the speeds drawn are
        // 3, 4 and 5.
        MakeSpawner(std::string(R"("_enemyTypes": [")") + c.type +
                        R"("], "_speedMin": 3, "_speedMax": 6, "_timerRangeMin": 0,
                        "_timerRangeMax": 1, "_timerFianlMin": 0, "EnemiesRunAway": )" +
                        c.runAway,
                    R"(["@Far"])");
        EnemySpawner* spawner = world.Find("Arena")->GetComponent<EnemySpawner>();
        MakePlayer(glm::vec3(0.0f));
        Run(1.5f);
        // Stops the stream first, so that no half-prepared enemy is in the crowd when it is
        // examined.
        spawner->SetEnabled(false);
        Run(0.4f);  // the last ones are set up
        const std::vector<ink::Entity*> crowd = Named(c.created);
        ASSERT_GE(crowd.size(), 10u);
        std::set<float> speeds;
        for (ink::Entity* e : crowd) {
            // Taking the brawler's bonus off again leaves the whole number that was drawn.
            const float speed = e->GetComponent<ink::NavAgent>()->Speed() - c.speedBonus;
            EXPECT_NEAR(speed, std::round(speed), 1e-4f);
            EXPECT_GE(speed, 3.0f);
            EXPECT_LE(speed, 5.0f);
            speeds.insert(std::round(speed));
            // A scratch that leaves the enemy alive but counts as a hit, which is what sets off
            // the flight.
            e->GetComponent<EnemyBase>()->GetDamage(0.01f);
        }
        EXPECT_EQ(speeds.size(), 3u) << "every speed of the range turns up among " << crowd.size();
        for (ink::Entity* e : crowd) {
            // The brawler has no EnemyStickman component, so a null here selects the other class.
            const auto* gunman = e->GetComponent<EnemyStickman>();
            const bool flees = gunman ? gunman->IsRunningAway()
                                      : e->GetComponent<EnemyStickmanMelee>()->IsRunningAway();
            EXPECT_EQ(flees, c.flees);
        }
    }
}

TEST_F(EnemySpawnerTest, ADisabledSpawnerSpawnsNoMore) {
    EnemySpawner* spawner = MakeSpawner(
        R"("_timerRangeMin": 1, "_timerRangeMax": 2, "_timerFianlMin": 1)", R"(["@Far"])");
    MakePlayer(glm::vec3(0.0f));
    Run(3.5f);
    // With spawns at about 1, 2 and 3 seconds, the last may still be waiting for its enemy. That
    // is why the enemies are compared only after the spawner has been off for a while.
    const size_t started = Named("AppearFx").size();
    EXPECT_GE(started, 2u);
    spawner->SetEnabled(false);
    Run(5.0f);
    // A spawn already under way still arrives; nothing starts after that.
    EXPECT_EQ(Named("AppearFx").size(), started);
    EXPECT_EQ(Named("Enemy").size(), started);
}

}  // namespace
