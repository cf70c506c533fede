/*
 * Builds a runtime on a temporary copy of the game content with one extra scene added, loads that
 * scene and tests walks on its navmesh. Player starts, the children of EnemySpawner and the weapon
 * and health spawners go into one list, starts first, and a path is then asked for from each start
 * to each entry. The scene file has to be in the copy before the load, and the GameController
 * entity is made first to stand in for the match host.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>

#include "app/Runtime.h"
#include "engine/core/Entity.h"
#include "engine/nav/NavWorld.h"
#include "game/flow/PlayerSpawnPositions.h"
#include "game/world/EnemySpawner.h"
#include "game/world/HealthSpawner.h"
#include "game/world/WeaponSpawner.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A small location put together from nothing but the kit, as a new level is: it must load
// clean, and the kit's solid props must give it a navmesh that joins every place a match uses.
TEST(KitLevelTest, ALevelFromTheKitLoadsWithOneNavmeshUnderEveryPlaceAMatchUses) {
    const ink::test::TempFolder folder;
    const fs::path content = folder.Path() / "content";
    fs::copy(INKFIRE_CONTENT_DIR_FOR_TESTS, content, fs::copy_options::recursive);
    fs::copy_file(INKFIRE_KIT_LEVEL, content / "scenes" / "KitLevel.json");

    RuntimeConfig config;
    config.contentDir = content.string();
    config.inMemorySettings = true;
    config.seed = 7;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    ASSERT_TRUE(runtime) << error;
    ink::World& world = runtime->World();
    world.CreateEntity("GameController");
    ASSERT_TRUE(world.LoadSceneNow("KitLevel", true)) << runtime->Content().LastError()->Text();
    world.Frame(1.0f / 60.0f);

    const ink::NavWorld* nav = world.GetSystem<ink::NavWorld>();
    ASSERT_TRUE(nav->HasNavMesh());
    std::vector<const ink::Entity*> places;
    for (const auto& start : world.FindObjectOfType<PlayerSpawnPositions>()->Positions) {
        places.push_back(start.Get());
    }
    // Taken before other places are added, so indices below it are player starts and the later
    // entries serve as destinations alone. With 3 starts and 10 other places the loops below test
    // 3 x 13 = 39 walks, a start to itself among them.
    const size_t starts = places.size();
    ASSERT_GE(starts, 3u);
    for (const ink::Entity* e : world.Find("EnemySpawner")->Children()) {
        places.push_back(e);
    }
    for (const WeaponSpawner* s : world.FindObjectsOfType<WeaponSpawner>()) {
        places.push_back(&s->GetEntity());
    }
    for (const HealthSpawner* s : world.FindObjectsOfType<HealthSpawner>()) {
        places.push_back(&s->GetEntity());
    }
    for (size_t s = 0; s < starts; ++s) {
        const glm::vec3 from = places[s]->GetTransform().Position();
        for (const ink::Entity* place : places) {
            SCOPED_TRACE(places[s]->Name() + " to " + place->Name());
            const glm::vec3 to = place->GetTransform().Position();
            std::vector<glm::vec3> walk;
            // Success by itself does not prove arrival, so the path's last point is measured too,
            // height included. The assert also guards walk.back(), which needs a path with points
            // in it.
            ASSERT_TRUE(nav->FindPath(from, to, walk));
            EXPECT_LE(glm::distance(walk.back(), to), 0.7f);
        }
    }
}

}  // namespace
