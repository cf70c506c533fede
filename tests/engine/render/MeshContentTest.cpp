#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/render/Mesh.h"
#include "tests/support/TempFolder.h"

namespace ink::test {
namespace {

namespace fs = std::filesystem;

nlohmann::json Read(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The level meshes are the generator's output: running it again must write exactly the
// committed files, so a mesh is changed by changing the generator and nothing else.
TEST(MeshContentTest, TheGeneratorWritesTheCommittedMeshes) {
    const TempFolder folder;
    const fs::path& out = folder.Path();
    const std::string command = "python3 '" INKFIRE_MAKE_MESHES "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::set<std::string> generated;
    for (const auto& entry : fs::directory_iterator(out / "Meshes")) {
        generated.insert(entry.path().filename().string());
    }
    std::set<std::string> committed;
    for (const auto& entry :
         fs::directory_iterator(fs::path(INKFIRE_CONTENT_DIR_FOR_TESTS) / "Meshes")) {
        committed.insert(entry.path().filename().string());
    }
    EXPECT_EQ(generated, committed);
    for (const std::string& name : committed) {
        SCOPED_TRACE(name);
        const nlohmann::json file = Read(fs::path(INKFIRE_CONTENT_DIR_FOR_TESTS) / "Meshes" / name);
        EXPECT_EQ(Read(out / "Meshes" / name), file) << "run tools/content/make_meshes.py";
        Mesh mesh;
        std::string error;
        EXPECT_TRUE(Mesh::FromJson(file, mesh, error)) << error;
    }
}

}  // namespace
}  // namespace ink::test
