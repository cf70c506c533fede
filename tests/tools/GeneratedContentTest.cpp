#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/support/TempFolder.h"

namespace ink::test {
namespace {

namespace fs = std::filesystem;

nlohmann::json Read(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), folder).generic_string());
        }
    }
    return files;
}

// Generated content is its generator's output: running every generator again into an empty
// folder must write exactly the committed files (compared as JSON, so the content style's
// layout does not matter), so a generated file is changed by changing its generator.
TEST(GeneratedContentTest, EveryGeneratorWritesTheCommittedFiles) {
    const TempFolder folder;
    const fs::path& out = folder.Path();
    const fs::path content = INKFIRE_CONTENT_DIR_FOR_TESTS;
    const std::string command =
        "python3 -B '" INKFIRE_CONTENT_GENERATORS "/make_all.py' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<std::string> generated = FilesUnder(out);
    ASSERT_FALSE(generated.empty());
    for (const std::string& name : generated) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(content / name)) << "generated but not committed";
        EXPECT_EQ(Read(out / name), Read(content / name))
            << "run tools/content/make_all.py content, then jsonfmt";
    }
    // Meshes/ holds nothing but the generator's meshes.
    std::set<std::string> meshes;
    for (const std::string& name : FilesUnder(content / "Meshes")) {
        meshes.insert("Meshes/" + name);
    }
    for (const std::string& name : meshes) {
        EXPECT_TRUE(generated.contains(name)) << name << " is committed but not generated";
    }
}

}  // namespace
}  // namespace ink::test
