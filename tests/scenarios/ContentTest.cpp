#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavWorld.h"
#include "game/flow/GameController.h"
#include "game/model/GameModel.h"

namespace {

namespace fs = std::filesystem;

// Every scene and every template the game can name must load: the files under scenes/ are
// scenes; those under the resource roots Game/, Props/ and Sounds/ are templates.
std::vector<std::string> ContentFiles() {
    std::vector<std::string> files;
    const fs::path root = INKFIRE_CONTENT_DIR_FOR_TESTS;
    for (const char* folder : {"scenes", "Game", "Props", "Sounds"}) {
        if (!fs::is_directory(root / folder)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(fs::relative(entry.path(), root).generic_string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ContentTest, EverySceneAndTemplateLoadsWithoutErrors) {
    RuntimeConfig config;
    config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
    config.inMemorySettings = true;
    std::string error;
    std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
    ASSERT_TRUE(runtime) << error;
    const std::vector<std::string> files = ContentFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        EXPECT_TRUE(runtime->Content().Check(runtime->World(), file))
            << runtime->Content().LastError()->Text();
    }
}

// Every place a run starts finds its navmesh baked into the content, so no player waits for
// Recast: a change to a level's static geometry or navmesh settings that was not baked again
// (build/release/tools/navbake/inkfire_bake_navmeshes) shows here rather than as a slow start.
TEST(ContentTest, EveryPlaceStartsOnANavmeshBakedIntoTheContent) {
    const auto startsOnBakedMesh = [](const std::string& place, auto start) {
        SCOPED_TRACE(place);
        RuntimeConfig config;
        config.contentDir = INKFIRE_CONTENT_DIR_FOR_TESTS;
        config.inMemorySettings = true;
        config.seed = 3;  // not the seed the meshes were baked with
        std::string error;
        std::unique_ptr<Runtime> runtime = Runtime::Create(config, error);
        ASSERT_TRUE(runtime) << error;
        ink::NavWorld::ForgetMeshes();
        ASSERT_TRUE(start(*runtime));
        // The place's scenes are all in by the end of its first frames.
        for (int i = 0; i < 10; ++i) {
            runtime->World().Frame(1.0f / 60.0f);
        }
        const ink::NavWorld* nav = runtime->World().GetSystem<ink::NavWorld>();
        ASSERT_TRUE(nav);
        EXPECT_TRUE(nav->HasNavMesh());
        EXPECT_TRUE(nav->LastBuildCached()) << "the baked navmeshes are out of date";
    };
    for (int location = 0; location < GameController::LOCATION_COUNT; ++location) {
        startsOnBakedMesh("survival location " + std::to_string(location),
                          [&](Runtime& r) { return r.StartSurvival(location); });
    }
    for (int level = 1; level <= GameModel::LevelIndexMax; ++level) {
        startsOnBakedMesh("level " + std::to_string(level),
                          [&](Runtime& r) { return r.StartLevel(level); });
    }
}

// A dialog opens on its main answer every time it is shown, so the first Enter or A answers it
// (a modal panel's firstSelected; a reference that does not resolve fails the load above).
TEST(ContentTest, EveryDialogNamesTheButtonItOpensOn) {
    const fs::path root = INKFIRE_CONTENT_DIR_FOR_TESTS;
    int dialogs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        std::function<void(const nlohmann::json&, const std::string&)> walk =
            [&](const nlohmann::json& node, const std::string& path) {
                if (node.is_array()) {
                    for (const auto& item : node) {
                        walk(item, path);
                    }
                    return;
                }
                if (!node.is_object()) {
                    return;
                }
                const std::string here = path + "/" + node.value("name", std::string("?"));
                for (const auto& c : node.value("components", nlohmann::json::array())) {
                    if (c.value("type", "") == "Panel" && c.value("modal", false)) {
                        ++dialogs;
                        EXPECT_TRUE(c.contains("firstSelected"))
                            << fs::relative(entry.path(), root).generic_string() << here;
                    }
                }
                walk(node.value("children", nlohmann::json::array()), here);
                walk(node.value("entities", nlohmann::json::array()), here);
            };
        walk(file, "");
    }
    EXPECT_GT(dialogs, 0) << "no dialog found: the walk is broken";
}

TEST(ContentTest, TheFirstSceneIsNamedByTheContent) {
    ink::Resources::SetRoot(INKFIRE_CONTENT_DIR_FOR_TESTS);
    const std::string first = Runtime::FirstScene();
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(ink::Resources::Exists("scenes/" + first + ".json"));
}

}  // namespace
