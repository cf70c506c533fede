/*
 * Parses each entry of the Meshes content folder as JSON and expects Mesh::FromJson to accept it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"

namespace ink::test {
namespace {

namespace fs = std::filesystem;

// Every committed level mesh loads.
TEST(MeshContentTest, TheCommittedMeshesLoad) {
    const fs::path folder = fs::path(INKFIRE_CONTENT_DIR_FOR_TESTS) / "Meshes";
    // Nothing filters by extension, so a stray non-mesh file is parsed too.
    for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path());
        Mesh mesh;
        std::string error;
        // With exceptions off, malformed JSON gives a discarded value instead of throwing.
        EXPECT_TRUE(Mesh::FromJson(nlohmann::json::parse(in, nullptr, false), mesh, error))
            << error;
    }
}

}  // namespace
}  // namespace ink::test
