/*
 * Checks how a MeshRenderer gets materials and meshes from content, and which renderers share
 * them. The tests write JSON into the fixture's temporary content folder, load a scene that names
 * those files by path, and then compare what the renderers hand out or the error text of a failed
 * load. A material or mesh file has to be written before the LoadScene that refers to it.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace ink::test {
namespace {

using MaterialTest = RenderFixture;

TEST_F(MaterialTest, SharedMaterialChangesEveryRendererAndAnOwnCopyOnlyOne) {
    Write("Materials/Team.json", R"({"color": "#ff0000"})");
    ASSERT_TRUE(LoadScene(R"([
        {"name": "A", "components": [{"type": "MeshRenderer", "materials": ["Team"]}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["Team"]}]}])"))
        << LastError();
    auto* a = world.Find("A")->GetComponent<MeshRenderer>();
    auto* b = world.Find("B")->GetComponent<MeshRenderer>();
    ASSERT_EQ(a->SharedMaterial(), b->SharedMaterial());

    // Both renderers hold the one Team material, so a change made through A must show in what B
    // draws.
    a->SharedMaterial()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(b->DrawMaterial(0).Color(), glm::vec4(0, 1, 0, 1));

    // From here A draws with its own material: blue shows on A only, while B keeps the green
    // written to the shared one.
    MaterialRef own = a->GetMaterial();
    own->SetColor({0, 0, 1, 1});
    EXPECT_EQ(a->DrawMaterial(0).Color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(b->DrawMaterial(0).Color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(a->GetMaterial(), own) << "the copy is made once, then reused";
    // After the copy, A's SharedMaterial no longer leads to the material B holds, so a later
    // change through it would not reach B.
    EXPECT_NE(a->SharedMaterial(), b->SharedMaterial());

    // Putting the own copy back through the list keeps it this renderer's own.
    a->SetMaterials({own});
    EXPECT_EQ(a->GetMaterial(), own);
}

TEST_F(MaterialTest, TextureOffsetsAreKeptByPropertyName) {
    ASSERT_TRUE(LoadScene(R"([{"name": "Water", "components": [{"type": "MeshRenderer",
        "materials": [{"color": [0, 0, 1], "pattern": "Stripes", "offset": [0.25, 0]}]}]}])"))
        << LastError();
    auto* r = world.Find("Water")->GetComponent<MeshRenderer>();
    MaterialRef m = r->GetMaterial();
    EXPECT_EQ(m->GetTextureOffset(Material::MAIN_TEXTURE), glm::vec2(0.25f, 0));
    // Setting by the literal property name must change what MainTextureOffset reads.
    m->SetTextureOffset("_MainTex", {0.5f, 1.5f});
    EXPECT_EQ(m->MainTextureOffset(), glm::vec2(0.5f, 1.5f));
    // A name that was not set reads as a zero offset, and the main texture's offset does not leak
    // into it.
    EXPECT_EQ(m->GetTextureOffset("_DetailTex"), glm::vec2(0.0f));
}

TEST_F(MaterialTest, ARendererWithoutMaterialsDrawsGreyAndGetsItsOwnOnRequest) {
    ASSERT_TRUE(LoadScene(R"([{"name": "A", "components": [{"type": "MeshRenderer"}]},
                              {"name": "B", "components": [{"type": "MeshRenderer"}]}])"));
    auto* a = world.Find("A")->GetComponent<MeshRenderer>();
    auto* b = world.Find("B")->GetComponent<MeshRenderer>();
    // With no materials listed, GetMaterial has to make one for A alone; painting it red must
    // leave the default that B draws with as it was.
    a->GetMaterial()->SetColor({1, 0, 0, 1});
    EXPECT_EQ(a->DrawMaterial(0).Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b->DrawMaterial(0).Color(), Material::Default()->Color());
}

struct BadContent {
    const char* what;
    const char* component;
    const char* message;
};

TEST_F(MaterialTest, BrokenRenderContentIsALoadErrorNamingFileAndField) {
    // Needed by the third case. Its key is spelled "colour" where content uses "color", so the
    // error has to point at /colour.
    Write("Materials/Broken.json", R"({"colour": [1, 0, 0]})");
    const BadContent cases[] = {
        {"unknown mesh", R"({"type": "MeshRenderer", "mesh": "teapot"})", "unknown mesh"},
        {"missing material", R"({"type": "MeshRenderer", "materials": ["Nope"]})",
         "does not exist"},
        {"bad key in material file", R"({"type": "MeshRenderer", "materials": ["Broken"]})",
         "/colour"},
        {"bad pattern", R"({"type": "MeshRenderer", "materials": [{"pattern": "Plaid"}]})",
         "Stripes"},
        {"bad colour", R"({"type": "MeshRenderer", "materials": [{"color": "#12"}]})", "#rrggbb"},
        {"missing level mesh", R"({"type": "MeshRenderer", "mesh": "Meshes/None"})",
         "does not exist"},
    };
    // The failures below are expected, so logging is hushed. The loop uses EXPECT because a
    // failing ASSERT would return before logging is switched back on.
    Log::SetQuiet(true);
    for (const BadContent& c : cases) {
        EXPECT_FALSE(
            LoadScene(std::string(R"([{"name": "X", "components": [)") + c.component + "]}]"))
            << c.what;
        const std::string error = LastError();
        // Test.json is what LoadScene writes, so the scene is named even when the fault sits in
        // the material file.
        EXPECT_NE(error.find("Test.json"), std::string::npos) << c.what << ": " << error;
        // Each case puts its component first in the only entity, which makes this path the same
        // for all; the trailing slash demands that it goes on to a field.
        EXPECT_NE(error.find("/entities/0/components/0/"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    Log::SetQuiet(false);
}

TEST_F(MaterialTest, LevelGeometryLoadsFromContentOncePerPath) {
    Write("Meshes/Step.json", R"({"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]],
                                  "triangles": [[0, 1, 2]]})");
    ASSERT_TRUE(LoadScene(R"([
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Meshes/Step"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Meshes/Step"}]}])"))
        << LastError();
    auto* a = world.Find("A")->GetComponent<MeshRenderer>();
    EXPECT_EQ(a->GetMesh()->TriangleCount(), 1u);
    // Both renderers must get the very same mesh for one path, not two equal ones.
    EXPECT_EQ(a->GetMesh(), world.Find("B")->GetComponent<MeshRenderer>()->GetMesh());
}

}  // namespace
}  // namespace ink::test
