/*
 * Checks what the renderer would draw without looking at pixels: scenes written as JSON are loaded
 * into the fixture's world, DrawList::Build turns world and camera into lists, and the tests read
 * those lists back. The lists are a snapshot, so a test that moves or switches something must
 * build again before it looks. The viewport size and the fog settings are set through static
 * calls, so they belong to no single camera or scene. The camera projection, the driver name check
 * and the linear fog formula are tested directly, with no list.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/RigBone.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace ink::test {
namespace {

// Gives each test a scene with one example of what the list can hold. The camera has no position
// or rotation, so it sits at the origin looking along +Z and an entity's z is its distance. Tests
// that need other entities load a scene of their own, and their expected counts leave no room for
// this one's.
class DrawListTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so a scene that fails to load
        // never leads to a null camera being used.
        ASSERT_TRUE(LoadScene(R"([
          {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
          {"name": "Near", "position": [0, 0, 5], "components": [{"type": "MeshRenderer",
            "materials": [{"color": [1, 0, 0, 0.5]}]}]},
          {"name": "Far", "position": [0, 0, 20], "components": [{"type": "MeshRenderer",
            "materials": [{"color": [0, 1, 0, 0.5]}]}]},
          {"name": "Solid", "position": [0, 0, 10], "components": [{"type": "MeshRenderer",
            "mesh": "sphere", "materials": [{"color": [0, 0, 1]}, {"color": [1, 1, 1, 0.3]}]}]},
          {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]},
          {"name": "Runner", "position": [1, 2, 3], "components": [{"type": "BlobShadow",
            "radius": 0.5, "maxHeight": 4}]},
          {"name": "Fx", "position": [0, 1, 8], "components": [{"type": "ParticleSystem",
            "emitting": false, "playOnEnable": false, "speed": 0, "lifetime": 5}]}])"))
            << LastError();
        camera = world.Find("Cam")->GetComponent<Camera>();
    }
    Camera* camera = nullptr;
};

// A renderer yields one draw for each material slot, sorted by the colour's alpha. The sphere
// therefore lands in both lists: its blue slot, given without alpha, counts as 1 and is opaque,
// while its 0.3 slot is transparent. Blended surfaces must be drawn over what lies behind them,
// hence the order 20, 10, 5.
TEST_F(DrawListTest, OpaqueAndTransparentAreSplitAndBlendedOnesGoFarToNear) {
    DrawList list;
    list.Build(world, *camera);
    ASSERT_EQ(list.Opaque().size(), 1u);
    EXPECT_EQ(list.Opaque()[0].material->Color(), glm::vec4(0, 0, 1, 1));
    ASSERT_EQ(list.Transparent().size(), 3u) << "two glass boxes and the sphere's second slot";
    EXPECT_NEAR(list.Transparent()[0].distance, 20.0f, 1e-4f);
    EXPECT_NEAR(list.Transparent()[1].distance, 10.0f, 1e-4f);
    EXPECT_NEAR(list.Transparent()[2].distance, 5.0f, 1e-4f);
}

// Tries both ways of hiding: switching off the component and switching off the whole entity.
// Turning Solid off removes both of its slots, which leaves the Far box alone.
TEST_F(DrawListTest, DisabledRenderersAndInactiveEntitiesAreNotDrawn) {
    world.Find("Near")->GetComponent<MeshRenderer>()->SetEnabled(false);
    world.Find("Solid")->SetActive(false);
    DrawList list;
    list.Build(world, *camera);
    EXPECT_TRUE(list.Opaque().empty());
    EXPECT_EQ(list.Transparent().size(), 1u);
}

// The emitter is stopped and its speed is 0, so the three particles come from Emit and stay at x =
// 0. Each quad is two triangles of 6 vertices, which makes 18. With the camera turned to +X, a
// quad facing it has the same x at each corner.
TEST_F(DrawListTest, ParticlesAreQuadsFacingTheCamera) {
    auto* fx = world.Find("Fx")->GetComponent<ParticleSystem>();
    fx->Emit(3);
    camera->GetTransform().SetEulerAngles({0, 90, 0});  // looking along +X
    DrawList list;
    list.Build(world, *camera);
    ASSERT_EQ(list.ParticleCount(), 3u);
    ASSERT_EQ(list.BlendedParticles().size(), 18u);
    for (const DrawList::ParticleVertex& v : list.BlendedParticles()) {
        EXPECT_NEAR(v.position.x, 0.0f, 1e-4f) << "the quad lies across the view";
    }
}

TEST_F(DrawListTest, BlobShadowLiesOnTheGroundAndFadesWithHeight) {
    DrawList list;
    list.Build(world, *camera);
    ASSERT_EQ(list.Shadows().size(), 1u);
    // Taken by value, because the same list is built again below and its earlier contents are
    // replaced.
    const DrawList::ShadowDraw low = list.Shadows()[0];
    EXPECT_NEAR(low.centre.y, 0.0f, 0.05f);
    EXPECT_NEAR(low.centre.x, 1.0f, 1e-5f);

    // Heights 2 and 3.5 are under the maxHeight of 4, so the shadow shrinks and fades but stays.
    // At 9 it is gone altogether.
    world.Find("Runner")->GetTransform().SetPosition({1, 3.5f, 3});
    list.Build(world, *camera);
    ASSERT_EQ(list.Shadows().size(), 1u);
    EXPECT_LT(list.Shadows()[0].opacity, low.opacity);
    EXPECT_LT(list.Shadows()[0].radius, low.radius);

    world.Find("Runner")->GetTransform().SetPosition({1, 9, 3});
    list.Build(world, *camera);
    EXPECT_TRUE(list.Shadows().empty()) << "too high above the ground";
}

// A unit box at each place, the camera at the origin looking along +Z, 60 degrees high, 16:9,
// its far plane at 50: only what lies wholly outside the view is left out.
TEST_F(DrawListTest, WhatLiesWhollyOutsideTheViewIsLeftOut) {
    Camera::SetViewportSize(1280, 720);
    camera->SetFarClipPlane(50.0f);
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 scale;
        bool drawn;
    };
    // At z = 10 the view reaches 10 * tan 30 = 5.8 up and 5.8 * 16 / 9 = 10.3 sideways. A unit box
    // at x = 25 starts at 24.5 and is out, but stretched to 36 it starts at 7 and is in. Along the
    // view, the box at 52 starts at 51.5, past the far plane, and the one at 50.4 starts at 49.9,
    // just before it.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {1, 1, 1}, true},
        {"behind", {0, 0, -5}, {1, 1, 1}, false},
        {"beyond the far plane", {0, 0, 52}, {1, 1, 1}, false},
        {"just inside the far plane", {0, 0, 50.4f}, {1, 1, 1}, true},
        {"off to the right", {25, 0, 10}, {1, 1, 1}, false},
        {"above", {0, 12, 10}, {1, 1, 1}, false},
        {"its middle off screen, its end in view", {25, 0, 10}, {36, 1, 1}, true},
        {"around the camera", {0, 0, 0}, {4, 4, 4}, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadScene(R"([
          {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera",
            "farClipPlane": 50}]},
          {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box"}]}])"));
        // Each pass loads a new scene, so the camera has to be looked up again.
        Camera* view = world.Find("Cam")->GetComponent<Camera>();
        Transform& box = world.Find("Box")->GetTransform();
        box.SetPosition(c.position);
        box.SetLocalScale(c.scale);
        DrawList list;
        list.Build(world, *view);
        EXPECT_EQ(list.Opaque().size(), c.drawn ? 1u : 0u) << c.what;
    }
}

// Meshes that draw alike share one instanced call, whichever material object each carries;
// blended ones share only with their neighbours far to near.
TEST_F(DrawListTest, MeshesThatDrawAlikeShareABatch) {
    ASSERT_TRUE(LoadScene(R"([
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "RedA", "position": [-2, 0, 10], "components": [{"type": "MeshRenderer",
        "materials": [{"color": [1, 0, 0]}]}]},
      {"name": "Blue", "position": [0, 0, 10], "components": [{"type": "MeshRenderer",
        "materials": [{"color": [0, 0, 1]}]}]},
      {"name": "RedB", "position": [2, 0, 10], "components": [{"type": "MeshRenderer",
        "materials": [{"color": [1, 0, 0]}]}]},
      {"name": "RedMirrored", "position": [4, 0, 10], "scale": [-1, 1, 1], "components": [
        {"type": "MeshRenderer", "materials": [{"color": [1, 0, 0]}]}]},
      {"name": "RedSphere", "position": [0, 2, 10], "components": [{"type": "MeshRenderer",
        "mesh": "sphere", "materials": [{"color": [1, 0, 0]}]}]},
      {"name": "GlassFar", "position": [0, 0, 30], "components": [{"type": "MeshRenderer",
        "materials": [{"color": [1, 1, 1, 0.5]}]}]},
      {"name": "SmokeMid", "position": [0, 0, 20], "components": [{"type": "MeshRenderer",
        "materials": [{"color": [0, 0, 0, 0.5]}]}]},
      {"name": "GlassNear", "position": [0, 0, 15], "components": [{"type": "MeshRenderer",
        "materials": [{"color": [1, 1, 1, 0.5]}]}]},
      {"name": "GlassNearer", "position": [0, 0, 14], "components": [{"type": "MeshRenderer",
        "materials": [{"color": [1, 1, 1, 0.5]}]}]}])"))
        << LastError();
    DrawList list;
    list.Build(world, *world.Find("Cam")->GetComponent<Camera>());
    const auto& opaque = list.OpaqueBatches();
    // The two red boxes join although the blue one comes between them, since opaque draws may be
    // reordered. Batches stand in the order their first member came. The mirrored box stays apart
    // because a negative scale flips the winding of its triangles.
    ASSERT_EQ(opaque.size(), 4u) << "red boxes, blue box, the mirrored red box, the red sphere";
    EXPECT_EQ(opaque[0].count, 2u);
    EXPECT_EQ(opaque[0].material->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(opaque[0].mirrored);
    EXPECT_EQ(opaque[1].count, 1u);
    EXPECT_TRUE(opaque[2].mirrored);
    EXPECT_NE(opaque[3].mesh, opaque[0].mesh);
    // Each instance is where its renderer is, in the order the renderers came.
    const auto& instances = list.Instances();
    // A batch is a range in the shared instance array: first is its start and count its length.
    // Column 3 of a model matrix is its translation.
    EXPECT_EQ(glm::vec3(instances[opaque[0].first].model[3]), glm::vec3(-2, 0, 10));
    EXPECT_EQ(glm::vec3(instances[opaque[0].first + 1].model[3]), glm::vec3(2, 0, 10));
    EXPECT_NEAR(instances[opaque[2].first].normal[0].x, -1.0f, 1e-5f);

    const auto& blended = list.TransparentBatches();
    // Far to near the order is glass 30, smoke 20, glass 15, glass 14. Joining all three glass
    // boxes would draw the smoke out of turn, so the counts are 1, 1 and 2.
    ASSERT_EQ(blended.size(), 3u) << "the smoke between the glass keeps them apart";
    EXPECT_EQ(blended[0].count, 1u);
    EXPECT_EQ(blended[1].material->Color(), glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(blended[2].count, 2u);
    EXPECT_EQ(glm::vec3(instances[blended[2].first].model[3]), glm::vec3(0, 0, 15));
}

// The hardware names include ones with "Mesa" and "LLVM" in them, so neither word can be the sign
// of a software driver. An empty name counts as hardware.
TEST(RenderDriverTest, SoftwareDriversAreToldFromGraphicsCardsByName) {
    const std::pair<const char*, bool> names[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa OffScreen swrast", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
         "driver)",
         true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [name, software] : names) {
        EXPECT_EQ(RenderSystem::IsSoftwareDriver(name), software) << name;
    }
}

TEST_F(DrawListTest, CameraProjectsRightToRightAndUpToUpAndFarClipBounds) {
    Camera::SetViewportSize(1280, 720);
    // Viewport points have their centre at 0.5 and carry the distance along the view in z.
    const glm::vec3 right = camera->WorldToViewportPoint({1, 0, 5});
    const glm::vec3 up = camera->WorldToViewportPoint({0, 1, 5});
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-4f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(right.z, 5.0f, 1e-4f);
    const Ray ray = camera->ViewportPointToRay({0.5f, 0.5f});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-4f);

    camera->SetFarClipPlane(50.0f);
    const glm::mat4 projection = camera->ProjectionMatrix(16.0f / 9.0f);
    // Dividing by w gives the normalised depth, which reaches 1 at the far plane.
    const glm::vec4 beyond = projection * glm::vec4(0, 0, 60, 1);
    const glm::vec4 within = projection * glm::vec4(0, 0, 40, 1);
    EXPECT_GT(beyond.z / beyond.w, 1.0f) << "past the far plane is clipped";
    EXPECT_LT(within.z / within.w, 1.0f);
}

TEST_F(DrawListTest, RigBonesDrawAsTheirShapesInTheirRenderersMaterials) {
    // Must come before the load, so that the scene can name the RigBone type.
    RegisterAnimTypes(TypeRegistry::Instance());
    ASSERT_TRUE(LoadScene(R"([
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Figure", "position": [0, 0, 10], "scale": [2, 2, 2], "children": [
        {"name": "Arm", "components": [
          {"type": "RigBone", "shape": "Capsule", "axis": [1, 0, 0], "length": 0.5, "radius": 0.1},
          {"type": "MeshRenderer", "mesh": "box", "materials": [{"color": [1, 0, 0]}]}]},
        {"name": "Head", "position": [0, 1, 0], "components": [
          {"type": "RigBone", "shape": "Sphere", "radius": 0.2}]},
        {"name": "Socket", "components": [{"type": "RigBone", "shape": "None"}]}]}])"))
        << LastError();
    camera = world.Find("Cam")->GetComponent<Camera>();
    DrawList list;
    list.Build(world, *camera);
    ASSERT_EQ(list.Opaque().size(), 2u) << "the arm's box is not drawn; the socket shows nothing";
    const DrawList::MeshDraw* arm = nullptr;
    const DrawList::MeshDraw* head = nullptr;
    // The arm is told from the head by its red paint. Were either missing, its pointer would stay
    // null and the assertion below would stop the test.
    for (const DrawList::MeshDraw& d : list.Opaque()) {
        (d.material->Color().r > 0.5f ? arm : head) = &d;
    }
    ASSERT_TRUE(arm && head);
    // The arm runs 1 m along +X from the figure's origin (scaled by 2), 0.2 m thick.
    const glm::vec3 a = arm->model * glm::vec4(0, -arm->mesh->BoundsMax().y + 1, 0, 1);
    // The probe points lie one mesh unit inside the two ends of the capsule's bounds, along its
    // local Y. They must land on the bone's ends: 0.5 long at scale 2 runs from (0, 0, 10) to (1,
    // 0, 10).
    const glm::vec3 b = arm->model * glm::vec4(0, arm->mesh->BoundsMax().y - 1, 0, 1);
    EXPECT_NEAR(glm::distance(a, glm::vec3(0, 0, 10)), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(b, glm::vec3(1, 0, 10)), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(glm::vec3(arm->model[2])), 0.2f, 1e-4f);
    // Radius 0.2 times the figure's scale of 2 is 0.4, so the sphere is 0.8 across.
    EXPECT_NEAR(glm::length(glm::vec3(head->model[0])), 0.8f, 1e-4f) << "a diameter of 0.8 m";
    EXPECT_LT(head->material->Color().r, 0.2f) << "unpainted bones are dark";

    world.Find("Figure/Arm")->GetComponent<MeshRenderer>()->SetEnabled(false);
    list.Build(world, *camera);
    EXPECT_EQ(list.Opaque().size(), 1u) << "a disabled renderer hides its bone";
}

// Visibility falls in a straight line from start to end: at 20 it is (30 - 20) / (30 - 10) = 0.5.
// Outside that range it is clamped, as the formula alone would give 1.5 at 0 and -3.5 at 100.
TEST(FogTest, LinearFogIsClearBeforeStartAndSolidPastEnd) {
    RenderSettings::Reset();
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(10.0f);
    RenderSettings::SetFogEndDistance(30.0f);
    const std::pair<float, float> cases[] = {{0, 1}, {10, 1}, {20, 0.5f}, {30, 0}, {100, 0}};
    for (const auto& [distance, visible] : cases) {
        EXPECT_NEAR(RenderSettings::FogVisibility(distance), visible, 1e-5f) << distance;
    }
    RenderSettings::SetFog(false);
    EXPECT_EQ(RenderSettings::FogVisibility(100.0f), 1.0f);
    // The settings outlive the test, so they are put back for whichever runs next. The checks
    // above use EXPECT, which carries on after a failure and so still reaches this line.
    RenderSettings::Reset();
}

}  // namespace
}  // namespace ink::test
