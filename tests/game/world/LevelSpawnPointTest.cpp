/*
 * Checks when and where enemies appear in a level by stepping a world frame by frame. A test loads
 * a scene with one spawn point or spawner, usually puts a player at a chosen distance, runs some
 * seconds, then counts enemies by name and looks the point up in the global enemy list. Kills, the
 * player and that list are static state in GameModel, so they are reset before a test body runs.
 */
#include "game/world/LevelSpawnPoint.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/enemies/EnemyBase.h"
#include "game/world/LevelEnemySpawner.h"
#include "tests/game/world/SpawnFixture.h"

namespace {

class LevelSpawnPointTest : public SpawnFixture {
protected:
    void SetUp() override {
        SpawnFixture::SetUp();
        // The list is static and would otherwise still hold entries left by an earlier test.
        GameModel::ClearEnemiesStats();
        // Stand-ins for the enemies: what they are matters here, not what they do.
        for (const char* kind : {"Enemy", "EnemyMelee", "EnemyWaterGun", "Spider"}) {
            // The object gets the same name as its template file, so Count(kind) tells which
            // template a point used.
            Write(std::string("Game/") + kind, std::string(R"({"name": ")") + kind +
                                                   R"(", "components": [{"type": "EnemyBase"}]})");
        }
    }

    // A level whose one spawn point stands at the origin with `fields`; the player comes after it,
    // since loading the level clears the scene.
    LevelSpawnPoint* MakePoint(const std::string& type, const std::string& fields) {
        // `fields` is raw JSON pasted in after the type. The comma goes in only when something
        // follows it, because JSON allows no trailing comma.
        LoadScene("Level1", R"({"entities": [{"name": "Gate", "components": [{"type": ")" + type +
                                R"(")" + (fields.empty() ? "" : ", ") + fields + R"(}]}]})");
        return world.Find("Gate")->GetComponent<LevelSpawnPoint>();
    }

    int Count(const std::string& name) const { return int(Named(name).size()); }
    // Looks for the gate itself, not for its name. Once the gate is gone Find gives null, and the
    // check on `gate` keeps an entry that is null too from matching it.
    bool Listed() const {
        ink::Entity* gate = world.Find("Gate");
        for (const auto& entry : *GameModel::EnemiesList) {
            if (gate && entry.Get() == gate) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(LevelSpawnPointTest, ItStandsOnTheEnemyListUntilItsStockIsUsedUp) {
    // Equal bounds fix the interval at 10 s: enemies come at about 0 s and 10 s, and the attempt
    // at 20 s finds the stock empty. Runs of 10.1 s leave room for frame rounding.
    MakePoint("EnemySpawnPoint", R"("_enemyCount": 2, "_timerMin": 10, "_timerMax": 10)");
    MakePlayer(glm::vec3(0, 0, 100));
    world.Frame(FRAME);
    // The real distance (100) is in range from the first frame: the first enemy comes at once.
    EXPECT_TRUE(Listed());
    EXPECT_EQ(Count("Enemy"), 1);
    Run(10.1f);
    EXPECT_EQ(Count("Enemy"), 2);
    EXPECT_TRUE(Listed());
    // One interval after the last enemy the point leaves the list and the level.
    Run(10.1f);
    EXPECT_EQ(Count("Enemy"), 2);
    EXPECT_FALSE(Listed());
    EXPECT_EQ(world.Find("Gate"), nullptr);
}

struct RangeCase {
    const char* what;
    float playerDistance;
    int enemiesAfterFiveSeconds;
    bool listedAfterFiveSeconds;
};

TEST_F(LevelSpawnPointTest, ThePlayersDistanceDecidesWhetherItSpawnsOrGoes) {
    for (const RangeCase& c :
         {RangeCase{"out of range: it waits, stock kept", 150.0f, 0, true},
          RangeCase{"in range: it spawns", 100.0f, 1, true},
          RangeCase{"close: it is taken at its next check", 35.0f, 1, false}}) {
        SCOPED_TRACE(c.what);
        // One fixture serves all three cases, so the list is emptied by hand. Enemies of the
        // previous case go when the next scene loads.
        GameModel::ClearEnemiesStats();
        // With at least 10 s between enemies, a five-second run can show the first but not a
        // second.
        MakePoint("EnemySpawnPoint", R"("_timerMin": 10, "_timerMax": 30)");
        MakePlayer(glm::vec3(c.playerDistance, 0, 0));
        Run(5.0f);
        EXPECT_EQ(Count("Enemy"), c.enemiesAfterFiveSeconds);
        EXPECT_EQ(Listed(), c.listedAfterFiveSeconds);
    }
}

TEST_F(LevelSpawnPointTest, WithoutAPlayerItMeasuresNothingAndSpawnsNothing) {
    LevelSpawnPoint* gate = MakePoint("EnemySpawnPoint", "");
    Run(3.0f);
    EXPECT_EQ(Count("Enemy"), 0);
    EXPECT_GT(gate->Dist(), 1000.0f);
    // 6 is the stock of a point whose JSON gives no _enemyCount.
    EXPECT_EQ(gate->EnemyCount(), 6);
    EXPECT_TRUE(Listed());
}

TEST_F(LevelSpawnPointTest, AnEmptyStockRemovesThePointAtItsFirstAttempt) {
    MakePoint("EnemySpawnPoint", R"("_enemyCount": 0)");
    MakePlayer(glm::vec3(0, 0, 60));
    Run(0.1f);
    EXPECT_EQ(Count("Enemy"), 0);
    EXPECT_FALSE(Listed());
}

TEST_F(LevelSpawnPointTest, ReachedAndUsedUpInOneFrameItLeavesTheListOnce) {
    // The stock runs out on the same frame the player arrives: both ask for removal.
    MakePoint("EnemySpawnPoint", R"("_enemyCount": 0, "_timer": 0.99)");
    ink::Entity* player = MakePlayer(glm::vec3(0, 0, 60));
    // An entry for another point that must survive the double removal.
    ink::Entity* other = world.CreateEntity("OtherGate");
    GameModel::AddEnemy(other);
    // The player stays far off while the 0.99 s timer is still running. The next Run covers 0.5 s
    // to 1.5 s, which takes in the frame where it ends.
    Run(0.5f);
    player->GetTransform().SetPosition(glm::vec3(0, 0, 1));
    Run(1.0f);
    EXPECT_FALSE(Listed());
    // Must be an ASSERT: the next line indexes the list, which is undefined if it is empty.
    ASSERT_EQ(GameModel::EnemiesList->size(), 1u);
    EXPECT_EQ((*GameModel::EnemiesList)[0].Get(), other);
}

TEST_F(LevelSpawnPointTest, NothingSpawnsOnceTheMatchIsLost) {
    MakePoint("EnemySpawnPoint", R"("_timerMin": 2, "_timerMax": 2)");
    MakePlayer(glm::vec3(0, 0, 60));
    world.Frame(FRAME);
    EXPECT_EQ(Count("Enemy"), 1);
    GameModel::OnGameOverInvoke();
    // Six seconds are three intervals of 2 s, so further enemies would show if the loss did not
    // stop the point.
    Run(6.0f);
    EXPECT_EQ(Count("Enemy"), 1);
}

TEST_F(LevelSpawnPointTest, AMissingTemplateCostsStockButBreaksNothing) {
    ink::Log::SetQuiet(true);
    // Overwrites the good template from SetUp; _isMelee below makes the point ask for this one.
    Write("Game/EnemyMelee", R"({"name": "Broken", "components": [{"type": "NoSuchType"}]})");
    LevelSpawnPoint* gate =
        MakePoint("EnemySpawnPoint", R"("_isMelee": true, "_timerMin": 1, "_timerMax": 1)");
    MakePlayer(glm::vec3(0, 0, 60));
    Run(1.5f);
    ink::Log::SetQuiet(false);
    EXPECT_EQ(Count("Broken"), 0);
    // The attempts at about 0 s and 1 s each cost one of the default 6 although nothing was made:
    // 6 - 2 = 4.
    EXPECT_EQ(gate->EnemyCount(), 4);
}

struct KindCase {
    const char* enemyType;
    const char* created;
};

TEST_F(LevelSpawnPointTest, TheNewPointMakesItsKindAndPassesItsDetectionDistance) {
    for (const KindCase& c :
         {KindCase{"StickmanWaterGun", "EnemyWaterGun"}, KindCase{"StickmanGun", "Enemy"},
          KindCase{"StickmanMelee", "EnemyMelee"}, KindCase{"Spider", "Spider"}}) {
        SCOPED_TRACE(c.enemyType);
        MakePoint("EnemySpawnPointNew",
                  std::string(R"("_enemyType": ")") + c.enemyType + R"(", "_minDetectDist": 30)");
        MakePlayer(glm::vec3(0, 0, 60));
        world.Frame(FRAME);
        ASSERT_EQ(Count(c.created), 1);
        // The template gives no distance of its own, so the 30 must have come from the point.
        EXPECT_FLOAT_EQ(Named(c.created)[0]->GetComponent<EnemyBase>()->_minDetectDist, 30.0f);
    }
}

struct SpawnerCase {
    int kills;
    float lowest;
    float highest;
};

TEST_F(LevelSpawnPointTest, TheLevelSpawnerIsEndlessAndWaitsLessWithKillsDownToEleven) {
    for (const SpawnerCase& c :
         {SpawnerCase{0, 10, 19}, SpawnerCase{1, 11, 18}, SpawnerCase{20, 11, 11}}) {
        SCOPED_TRACE(c.kills);
        // Set before the scene loads, so that the first wait is already drawn with this many
        // kills.
        GameModel::Kills = c.kills;
        // No player is made here: unlike a spawn point, this spawner brings its first gunman
        // without one.
        LoadScene("Level1", R"({"entities": [{"name": "Spawner",
            "components": [{"type": "LevelEnemySpawner"}]}]})");
        const LevelEnemySpawner* spawner = world.Find("Spawner")->GetComponent<LevelEnemySpawner>();
        world.Frame(FRAME);
        // The first gunman comes on the first frame, and the spawner is never on the list.
        EXPECT_EQ(Count("Enemy"), 1);
        // The timer counts down, and the frame just run may already have been taken off it.
        EXPECT_GE(spawner->Timer(), c.lowest - FRAME);
        EXPECT_LE(spawner->Timer(), c.highest);
        EXPECT_TRUE(GameModel::EnemiesList->empty() ||
                    GameModel::EnemiesList->front().Get() != world.Find("Spawner"));
    }
}

}  // namespace
