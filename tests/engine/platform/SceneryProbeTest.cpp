/*
 * Checks which drawn things a ray from the camera stops at. Each cube sits on the +Z axis under a
 * different kind of parent, and the distance returned tells which cube was met, since a unit cube
 * at z has its near face at z - 0.5. Switching parts on and off then moves the answer from cube to
 * cube.
 */
#include "engine/platform/SceneryProbe.h"

#include <gtest/gtest.h>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace ink::test {
namespace {

// Unit cubes along +Z in front of a camera at the origin, under parents of every kind: the
// probe's ray meets the first one that is scenery.
class SceneryProbeTest : public ::testing::Test {
protected:
    // Runs before the world member is destroyed, so the probe's static state is dropped while the
    // entities still exist.
    ~SceneryProbeTest() override { SceneryProbe::Forget(); }

    Entity* Cube(float z, Entity* parent) {
        Entity* cube = world.CreateEntity("Cube", parent);
        cube->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, z));
        cube->AddComponent<MeshRenderer>()->SetMesh("cube");
        return cube;
    }

    float Nearest() {
        world.Frame(1.0f / 60.0f);
        const std::optional<float> at =
            SceneryProbe::Cast(world, *camera, glm::vec3(0.0f), glm::vec3(0, 0, 1), 50.0f, 0.0f);
        // A miss becomes -1, which no cube in front of the camera can give.
        return at ? *at : -1.0f;
    }

    World world;
    // Must stay below the world, which its initialiser uses.
    Entity* camera = world.CreateEntity("Camera");
};

TEST_F(SceneryProbeTest, FiguresBodiesAndHiddenThingsAreLookedPastAtAnyDepth) {
    Entity* figure = world.CreateEntity("Figure");
    figure->AddComponent<ClipAnimation>();
    Cube(2.0f, world.CreateEntity("Limb", figure));
    Entity* thrown = world.CreateEntity("Thrown");
    thrown->AddComponent<Rigidbody>();
    Cube(3.0f, thrown);
    Entity* hidden = world.CreateEntity("Hidden");
    hidden->SetActive(false);
    Cube(4.0f, world.CreateEntity("Inside", hidden));
    Entity* door = world.CreateEntity("Door");
    door->AddComponent<Rigidbody>()->SetKinematic(true);
    Entity* panel = Cube(6.0f, world.CreateEntity("Frame", door));
    Cube(8.0f, nullptr);
    // The nearest cube of all, with its face at 0.5, yet passed over because it hangs under the
    // camera.
    Cube(1.0f, camera);

    EXPECT_FLOAT_EQ(Nearest(), 5.5f) << "a body that game code moves is scenery";
    // With the panel at 6 out of the way, the parentless cube at 8 is next, at 7.5.
    panel->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(Nearest(), 7.5f) << "a renderer switched off is not drawn";
    hidden->SetActive(true);
    EXPECT_FLOAT_EQ(Nearest(), 3.5f) << "shown again, the box is seen the next frame";
}

}  // namespace
}  // namespace ink::test
