#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/nav/NavWorld.h"
#include "game/flow/LevelLightingStyle.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/PlayerSpawnPositions.h"
#include "game/model/GameModel.h"
#include "game/world/EnemySpawner.h"
#include "game/world/HealthSpawner.h"
#include "game/world/SurvivalObjectives.h"
#include "game/world/WeaponSpawner.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr float FRAME = 1.0f / 60.0f;
// A spawn point stands on the floor: the navmesh is right under it, never above it.
constexpr float ON_MESH_HORIZONTAL = 0.5f;
constexpr float ON_MESH_ABOVE = 0.25f;
// Enemies that appear next to where the player starts make the first seconds unfair.
constexpr float ENEMY_SPAWN_CLEARANCE = 12.0f;
// The spawner draws up to eight points looking for one far from the player; several must be.
constexpr int FAR_SPAWN_POINTS_PER_START = 3;
// How near to a spot a walk on the navmesh must end for the spot to count as reachable; the
// height tells a platform top from the ground beside it.
constexpr float REACH = 0.7f;
constexpr float REACH_HEIGHT = 0.3f;

struct Location {
    int index;
    LevelLightingStyle lighting;
    bool water;
};

// What each arena is, beyond its layout: Hell lies in medium fog, the water level tints the
// damage screen blue, the open plain fades into a far haze.
const Location LOCATIONS[] = {
    {0, LevelLightingStyle::Default, false}, {1, LevelLightingStyle::Default, false},
    {2, LevelLightingStyle::FogFar, false},  {3, LevelLightingStyle::FogMedium, false},
    {4, LevelLightingStyle::FogFar, true},   {5, LevelLightingStyle::Default, false},
};

std::string SceneName(int index) {
    return "SurvivalLevel" + std::to_string(index);
}

glm::vec3 Position(const ink::Entity* e) {
    return e->GetTransform().Position();
}

float Horizontal(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// The spawner keeps its points to itself; the scene file names them. A reference is written
// relative to the root entity the spawner sits under, or absolute from a scene root.
std::vector<ink::Entity*> EnemySpawnPoints(const ink::World& world, int index) {
    std::ifstream in(fs::path(INKFIRE_CONTENT_DIR_FOR_TESTS) / "scenes" /
                     (SceneName(index) + ".json"));
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<ink::Entity*> points;
    for (const nlohmann::json& root : scene["entities"]) {
        for (const nlohmann::json& c : root.value("components", nlohmann::json::array())) {
            if (c["type"] != "EnemySpawner") {
                continue;
            }
            for (const nlohmann::json& ref : c["_positions"]) {
                std::string path = ref.get<std::string>().substr(1);
                if (!path.starts_with('/')) {
                    path = "/" + root["name"].get<std::string>() + "/" + path;
                }
                points.push_back(world.Find(path));
            }
        }
    }
    return points;
}

class LocationTest : public ::testing::TestWithParam<Location> {
protected:
    void SetUp() override {
        RuntimeConfig config;
        config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
        config.inMemorySettings = true;
        config.seed = 7;
        std::string error;
        runtime = Runtime::Create(config, error);
        ASSERT_TRUE(runtime) << error;
        GameModel::Player = nullptr;
    }

    void TearDown() override { ink::Log::CloseFile(); }

    // Loads the location into a stand-in host, as a survival match does, and lets its
    // objects start.
    void LoadIntoHost() {
        ink::World& world = runtime->World();
        world.CreateEntity("GameController");
        ASSERT_TRUE(ink::Log::OpenFile(logPath.string()));
        ASSERT_TRUE(world.LoadSceneNow(SceneName(GetParam().index), true))
            << runtime->Content().LastError()->Text();
        for (int i = 0; i < 30; ++i) {
            world.Frame(FRAME);
        }
        ink::Log::CloseFile();
    }

    // Every warning and error the location caused while it loaded and started.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> lines;
        std::ifstream in(logPath);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("error: ") || line.starts_with("warning: ")) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    std::unique_ptr<Runtime> runtime;
    const ink::test::TempFolder folder;
    const fs::path logPath = folder.Path() / "location.log";
};

TEST_P(LocationTest, LoadsIntoTheHostWithEverythingAMatchNeeds) {
    LoadIntoHost();
    const ink::World& world = runtime->World();
    EXPECT_EQ(Complaints(), std::vector<std::string>{});
    // Its own loader saw the host and left the scenes alone.
    EXPECT_EQ(world.LoadedSceneNames().back(), SceneName(GetParam().index));

    const PlayerSpawnPositions* starts = world.FindObjectOfType<PlayerSpawnPositions>();
    ASSERT_NE(starts, nullptr);
    EXPECT_GE(starts->Positions.size(), 3u);
    ASSERT_NE(world.FindObjectOfType<EnemySpawner>(), nullptr);
    const SurvivalObjectives* objectives = world.FindObjectOfType<SurvivalObjectives>();
    ASSERT_NE(objectives, nullptr);
    EXPECT_GT(objectives->SurviveSeconds, 0);
    EXPECT_GT(objectives->KillEnemies, 0);
    // The HUD hides the objectives' object once it has listed them: nothing else may go with it.
    EXPECT_EQ(objectives->GetEntity().Components().size(), 1u);
    EXPECT_TRUE(objectives->GetEntity().Children().empty());
    EXPECT_FALSE(world.FindObjectsOfType<WeaponSpawner>().empty());
    EXPECT_FALSE(world.FindObjectsOfType<HealthSpawner>().empty());

    const LevelSettings* settings = world.FindObjectOfType<LevelSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->LightingStyle, GetParam().lighting);
    EXPECT_EQ(settings->IsWaterLevel, GetParam().water);
}

TEST_P(LocationTest, EverySpawnPointStandsOnTheNavmeshAndReachesThePlayer) {
    LoadIntoHost();
    const ink::World& world = runtime->World();
    const ink::NavWorld* nav = world.GetSystem<ink::NavWorld>();
    ASSERT_TRUE(nav->HasNavMesh());
    std::cout << SceneName(GetParam().index) << ": " << nav->PolygonCount()
              << " navmesh polygons\n";

    std::vector<const ink::Entity*> starts;
    for (const ink::Handle<ink::Entity>& start :
         world.FindObjectOfType<PlayerSpawnPositions>()->Positions) {
        ASSERT_TRUE(start);
        starts.push_back(start.Get());
    }
    const std::vector<ink::Entity*> spawns = EnemySpawnPoints(world, GetParam().index);
    ASSERT_GE(spawns.size(), 4u);
    std::vector<const ink::Entity*> points(starts);
    for (const ink::Entity* spawn : spawns) {
        ASSERT_NE(spawn, nullptr);
        points.push_back(spawn);
    }
    for (const ink::Entity* point : points) {
        SCOPED_TRACE(point->Name());
        const glm::vec3 at = Position(point);
        glm::vec3 onMesh;
        ASSERT_TRUE(
            nav->NearestPoint(at, onMesh, glm::vec3(ON_MESH_HORIZONTAL, 2.0f, ON_MESH_HORIZONTAL)));
        EXPECT_LE(Horizontal(at, onMesh), ON_MESH_HORIZONTAL);
        EXPECT_LE(onMesh.y, at.y + ON_MESH_ABOVE);
    }

    // Enemies come in around the edges, away from the starts, and can walk to the player.
    const EnemySpawner* spawner = world.FindObjectOfType<EnemySpawner>();
    const float minSpawnDist =
        world.Types().Find("EnemySpawner")->FindField("_minSpawnDist")->getFloat(*spawner);
    for (const ink::Entity* start : starts) {
        SCOPED_TRACE(start->Name());
        int far = 0;
        for (const ink::Entity* spawn : spawns) {
            const float d = glm::distance(Position(start), Position(spawn));
            EXPECT_GE(d, ENEMY_SPAWN_CLEARANCE) << spawn->Name();
            far += d > minSpawnDist ? 1 : 0;
            std::vector<glm::vec3> walk;
            ASSERT_TRUE(nav->FindPath(Position(spawn), Position(start), walk)) << spawn->Name();
            EXPECT_LE(Horizontal(walk.back(), Position(start)), REACH) << spawn->Name();
        }
        EXPECT_GE(far, FAR_SPAWN_POINTS_PER_START);
    }
}

// The spawner takes the eighth point it draws even when all eight were near the player, so an
// enemy can appear right beside them. The points must make that rare from wherever the player
// stands: the chance is (share of points not beyond the minimum distance) to the eighth power,
// times the share of those within arm's reach of a surprise.
TEST_P(LocationTest, AnEnemyAlmostNeverAppearsNextToThePlayer) {
    constexpr float CLOSE = 10.0f;
    constexpr double MOST_PER_SPAWN = 1e-4;  // a long match has about a hundred spawns
    constexpr float GRID = 1.0f;
    LoadIntoHost();
    const ink::World& world = runtime->World();
    const ink::NavWorld* nav = world.GetSystem<ink::NavWorld>();
    ASSERT_TRUE(nav->HasNavMesh());
    const std::vector<ink::Entity*> spawns = EnemySpawnPoints(world, GetParam().index);
    ASSERT_FALSE(spawns.empty());
    const EnemySpawner* spawner = world.FindObjectOfType<EnemySpawner>();
    const float minSpawnDist =
        world.Types().Find("EnemySpawner")->FindField("_minSpawnDist")->getFloat(*spawner);
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const ink::Entity* spawn : spawns) {
        low = glm::min(low, Position(spawn));
        high = glm::max(high, Position(spawn));
    }
    double worst = 0.0;
    glm::vec3 worstAt(0.0f);
    for (float x = low.x; x <= high.x; x += GRID) {
        for (float z = low.z; z <= high.z; z += GRID) {
            glm::vec3 spot;
            if (!nav->NearestPoint(glm::vec3(x, low.y, z), spot, glm::vec3(0.1f, 3.0f, 0.1f))) {
                continue;  // nowhere the player can stand
            }
            int near = 0;
            int close = 0;
            for (const ink::Entity* spawn : spawns) {
                const float d = glm::distance(Position(spawn), spot);
                near += d > minSpawnDist ? 0 : 1;
                close += d < CLOSE ? 1 : 0;
            }
            if (close == 0) {
                continue;
            }
            const double chance =
                std::pow(double(near) / double(spawns.size()), EnemySpawner::MAX_SPAWN_TRIES) *
                double(close) / double(near);
            if (chance > worst) {
                worst = chance;
                worstAt = spot;
            }
        }
    }
    EXPECT_LT(worst, MOST_PER_SPAWN) << "standing at (" << worstAt.x << ", " << worstAt.z << ")";
}

TEST_P(LocationTest, EveryPickUpSpotCanBeWalkedToFromEveryStart) {
    LoadIntoHost();
    const ink::World& world = runtime->World();
    const ink::NavWorld* nav = world.GetSystem<ink::NavWorld>();
    ASSERT_TRUE(nav->HasNavMesh());
    std::vector<const ink::Entity*> spots;
    for (const WeaponSpawner* s : world.FindObjectsOfType<WeaponSpawner>()) {
        spots.push_back(&s->GetEntity());
    }
    for (const HealthSpawner* s : world.FindObjectsOfType<HealthSpawner>()) {
        spots.push_back(&s->GetEntity());
    }
    for (const ink::Handle<ink::Entity>& start :
         world.FindObjectOfType<PlayerSpawnPositions>()->Positions) {
        for (const ink::Entity* spot : spots) {
            SCOPED_TRACE(start->Name() + " to " + spot->Name());
            std::vector<glm::vec3> walk;
            ASSERT_TRUE(nav->FindPath(Position(start.Get()), Position(spot), walk));
            EXPECT_LE(Horizontal(walk.back(), Position(spot)), REACH);
            EXPECT_LE(std::abs(walk.back().y - Position(spot).y), REACH_HEIGHT);
        }
    }
}

TEST_P(LocationTest, OpenedOnItsOwnItAsksForTheSurvivalHostWithItsIndex) {
    GameModel::LevelIndexSurvival = -1;
    ink::World& world = runtime->World();
    ASSERT_TRUE(world.LoadSceneNow(SceneName(GetParam().index)));
    world.Frame(FRAME);
    EXPECT_EQ(GameModel::LevelIndexSurvival, GetParam().index);
    EXPECT_EQ(world.ActiveSceneName(), "Survival");
}

INSTANTIATE_TEST_SUITE_P(Arenas, LocationTest, ::testing::ValuesIn(LOCATIONS),
                         [](const ::testing::TestParamInfo<Location>& info) {
                             return SceneName(info.param.index);
                         });

}  // namespace
