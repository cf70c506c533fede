#include <gtest/gtest.h>

#include <filesystem>

#include "app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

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

TEST(ContentTest, TheFirstSceneIsNamedByTheContent) {
    ink::Resources::SetRoot(INKFIRE_CONTENT_DIR_FOR_TESTS);
    const std::string first = Runtime::FirstScene();
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(ink::Resources::Exists("scenes/" + first + ".json"));
}

}  // namespace
