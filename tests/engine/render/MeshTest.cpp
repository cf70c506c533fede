/*
 * Checks the built-in shapes and the reading of level geometry from JSON. Shapes are looked up by
 * name and measured through their bounds, vertices and normals, while Mesh::FromJson fills a
 * caller's mesh or returns false with an error text that names the faulty value.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"

namespace ink::test {
namespace {

struct PrimitiveCase {
    const char* name;
    glm::vec3 min;
    glm::vec3 max;
    glm::vec3 inside;  // a point inside the solid every face must face away from
};

TEST(MeshTest, PrimitivesHaveUnitSizesAndFacesPointingOut) {
    // Box, sphere and ramp fill a unit cube round the origin; capsule, cylinder and cone are one
    // unit wide and two high. The ramp needs an inside point off the origin because its slope
    // passes through the origin, where the dot product below would be zero.
    const PrimitiveCase cases[] = {
        {"box", glm::vec3(-0.5f), glm::vec3(0.5f), glm::vec3(0.0f)},
        {"sphere", glm::vec3(-0.5f), glm::vec3(0.5f), glm::vec3(0.0f)},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, glm::vec3(0.0f)},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, glm::vec3(0.0f)},
        {"cone", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, {0.0f, -0.5f, 0.0f}},
        {"ramp", glm::vec3(-0.5f), glm::vec3(0.5f), {0.0f, -0.3f, 0.3f}},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Primitive(c.name);
        ASSERT_TRUE(mesh);
        ASSERT_GT(mesh->TriangleCount(), 0u);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->BoundsMin()[axis], c.min[axis], 0.02f);
            EXPECT_NEAR(mesh->BoundsMax()[axis], c.max[axis], 0.02f);
        }
        const auto& v = mesh->Vertices();
        // Vertices come three to a triangle without an index list: 6, 7 and 8 make triangle 2.
        for (size_t i = 0; i < v.size(); i += 3) {
            const glm::vec3 centre = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
            // In a convex solid the way from an inside point to a face's centre leads outwards, so
            // a positive dot product means the normal does too. Only the first corner's normal is
            // looked at.
            ASSERT_GT(glm::dot(v[i].normal, centre - c.inside), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(MeshTest, RampRisesTowardsForwardAndPlaneFacesUp) {
    auto ramp = Mesh::Primitive("ramp");
    // One matching vertex is enough, since the ramp's other faces point elsewhere. A 45 degree
    // slope has the normal (0, 0.71, -0.71), which passes both limits.
    bool slope = false;
    for (const Mesh::Vertex& v : ramp->Vertices()) {
        // The slope's normal leans back (towards -Z) and up.
        slope = slope || (v.normal.y > 0.5f && v.normal.z < -0.5f);
    }
    EXPECT_TRUE(slope);
    for (const Mesh::Vertex& v : Mesh::Primitive("plane")->Vertices()) {
        EXPECT_GT(v.normal.y, 0.99f);
    }
}

TEST(MeshTest, NamesAreCaseInsensitiveWithCubeForBoxAndUnknownNamesFindNothing) {
    EXPECT_EQ(Mesh::Primitive("Cube"), Mesh::Primitive("box"));
    EXPECT_EQ(Mesh::Primitive("SPHERE"), Mesh::Primitive("sphere"));
    EXPECT_EQ(Mesh::Primitive("teapot"), nullptr);
}

TEST(MeshTest, LevelGeometryReadsTrianglesWithOutwardNormals) {
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(Mesh::FromJson(nlohmann::json::parse(R"({
        "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [[0, 1, 2]]})"),
                               mesh, error))
        << error;
    ASSERT_EQ(mesh.TriangleCount(), 1u);
    // The order of the corners decides the side: the edges (0, 0, 1) and (1, 0, 0) have the cross
    // product (0, 1, 0), so this triangle faces up.
    EXPECT_NEAR(mesh.Vertices()[0].normal.y, 1.0f, 1e-6f);
}

TEST(MeshTest, BrokenLevelGeometryNamesTheFaultyValue) {
    // The faults are an index 5 with one vertex present, a vertex of two numbers, an unknown key,
    // and a missing key, which has no path of its own and is named in quotes instead.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"vertices": [[0, 0, 0]], "triangles": [[0, 0, 5]]})", "/triangles/0"},
        {R"({"vertices": [[0, 0]], "triangles": []})", "/vertices/0"},
        {R"({"vertices": [], "triangles": [], "uvs": []})", "/uvs"},
        {R"({"triangles": []})", "\"vertices\""},
    };
    for (const auto& [json, path] : cases) {
        Mesh mesh;
        std::string error;
        EXPECT_FALSE(Mesh::FromJson(nlohmann::json::parse(json), mesh, error)) << json;
        EXPECT_NE(error.find(path), std::string::npos) << json << ": " << error;
    }
}

}  // namespace
}  // namespace ink::test
