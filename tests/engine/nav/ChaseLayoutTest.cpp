/*
 * Checks ChaseLayout, a level of boxes and spawn points, from two sides: the stored file must
 * match what Generate draws, and Load must refuse bad files with a message that tells what is
 * wrong. Load returns false on failure and fills the error string, which the tests print or
 * search.
 */
#include "bench/ChaseLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"

namespace ink::test {
namespace {

using bench::ChaseLayout;

// The committed layout file and the generator must describe the same level, so a benchmark
// figure always means the same workload.
TEST(ChaseLayoutTest, TheFileIsWhatTheGeneratorDraws) {
    ChaseLayout file;
    std::string error;
    ASSERT_TRUE(ChaseLayout::Load(INKFIRE_CHASE_LAYOUT, file, error)) << error;
    const ChaseLayout drawn = ChaseLayout::Generate();

    // The counts are asserted before the loops because both lists are indexed together; a shorter
    // one would be read past its end.
    ASSERT_EQ(file.obstacles.size(), size_t(ChaseLayout::OBSTACLES));
    ASSERT_EQ(drawn.obstacles.size(), file.obstacles.size());
    for (size_t i = 0; i < file.obstacles.size(); ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(drawn.obstacles[i].centre[k], file.obstacles[i].centre[k], 1e-5f);
            EXPECT_NEAR(drawn.obstacles[i].halfExtents[k], file.obstacles[i].halfExtents[k], 1e-5f);
        }
        // Each box stands on the floor.
        EXPECT_EQ(file.obstacles[i].centre.y, file.obstacles[i].halfExtents.y);
    }
    ASSERT_EQ(file.spawns.size(), size_t(ChaseLayout::SPAWNS));
    ASSERT_EQ(drawn.spawns.size(), file.spawns.size());
    for (size_t i = 0; i < file.spawns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(drawn.spawns[i].x, file.spawns[i].x, 1e-5f);
        EXPECT_NEAR(drawn.spawns[i].y, file.spawns[i].y, 1e-5f);
        // Spawns are two-dimensional, with world z held in y, and keep at least 30 from the
        // origin.
        EXPECT_GE(glm::length(file.spawns[i]), 30.0f);
    }
}

TEST(ChaseLayoutTest, BrokenFilesAreReportedByPath) {
    const TempFolder folder;
    const std::filesystem::path path = folder.Path() / "layout.json";
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "not a JSON object"},
        {R"({"enemy_spawns_xz": []})", "/obstacles_centre_extents is missing"},
        {R"({"obstacles_centre_extents": [[1, 2, 3]], "enemy_spawns_xz": []})",
         "/obstacles_centre_extents/0: expected 6 numbers"},
        {R"({"obstacles_centre_extents": [], "enemy_spawns_xz": [[1, "a"]]})",
         "/enemy_spawns_xz/0: not a number"},
    };
    for (const auto& [text, message] : cases) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it. Opening it again empties it for the next case.
        std::ofstream(path) << text;
        ChaseLayout layout;
        std::string error;
        EXPECT_FALSE(ChaseLayout::Load(path.string(), layout, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    // A file that is not there gets its own message, apart from those for bad content.
    std::filesystem::remove(path);
    ChaseLayout layout;
    std::string error;
    EXPECT_FALSE(ChaseLayout::Load(path.string(), layout, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace ink::test
