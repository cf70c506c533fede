/*
 * Checks that physics set up as JSON content reaches the running engine. Scenes are written to a
 * temporary folder, loaded through a StandardWorld and read back from the components. Layer
 * settings come either from physics.json when a PhysicsWorld is constructed or through
 * LoadSettings, which reports an error text and leaves the layer matrix alone when the input is
 * malformed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/StandardWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/TempContent.h"

namespace ink::test {
namespace {

// Content in a temporary folder: a scene with physics components, and physics.json.
class PhysicsContentTest : public ::testing::Test {
protected:
    // Scene files name components by type, so the physics types are registered before a test loads
    // one.
    void SetUp() override { RegisterPhysicsTypes(TypeRegistry::Instance()); }
    void Write(const std::string& relative, const std::string& text) {
        content.Write(relative, text);
    }

    TempContent content;
};

TEST_F(PhysicsContentTest, SceneFieldsReachTheComponents) {
    Write("scenes/Yard.json", R"({"entities": [
      {"name": "Crate", "position": [0, 0, 5], "components": [
        {"type": "BoxCollider", "size": [2, 4, 2], "center": [0, 1, 0]},
        {"type": "Rigidbody", "mass": 3, "isKinematic": true, "useGravity": false,
         "drag": 0.5, "angularDrag": 0.1}]},
      {"name": "Lid", "position": [0, 4, 5], "components": [
        {"type": "Rigidbody"},
        {"type": "SphereCollider", "radius": 0.25, "isTrigger": true},
        {"type": "HingeJoint", "connectedBody": "@/Crate:Rigidbody", "anchor": [0, -1, 0],
         "axis": [0, 0, 1], "useLimits": true, "lowerLimit": -10, "upperLimit": 20}]},
      {"name": "Player", "components": [
        {"type": "CharacterMover", "radius": 0.3, "height": 1.6, "center": [0, 0.8, 0],
         "stepOffset": 0.2, "slopeLimit": 30, "skinWidth": 0.01}]},
      {"name": "Pillar", "position": [5, 0, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.5, "height": 3},
        {"type": "MeshCollider"}]}
    ]})");
    // Physics is the one system switched on, which is enough to load the scene and run a frame.
    WorldSystems systems = WorldSystems::None();
    systems.physics = true;
    StandardWorld engine(systems);
    World& world = engine.GetWorld();
    PhysicsWorld& physics = *engine.Physics();
    ASSERT_TRUE(world.LoadSceneNow("Yard"));

    Entity* crate = world.Find("Crate");
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(box->Size(), glm::vec3(2, 4, 2));
    EXPECT_EQ(box->Center(), glm::vec3(0, 1, 0));
    auto* body = crate->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.1f);
    // The scene lists the collider before the Rigidbody on the same entity, so the link between
    // them must not depend on the order of the components.
    EXPECT_EQ(box->AttachedRigidbody(), body);

    Entity* lid = world.Find("Lid");
    EXPECT_TRUE(lid->GetComponent<SphereCollider>()->IsTrigger());
    EXPECT_FLOAT_EQ(lid->GetComponent<SphereCollider>()->Radius(), 0.25f);
    auto* hinge = lid->GetComponent<HingeJoint>();
    // The reference "@/Crate:Rigidbody" has to resolve to the component itself, on another entity
    // of the scene.
    EXPECT_EQ(hinge->ConnectedBody().Get(), body);
    EXPECT_EQ(hinge->Anchor(), glm::vec3(0, -1, 0));
    EXPECT_EQ(hinge->Axis(), glm::vec3(0, 0, 1));

    auto* mover = world.Find("Player")->GetComponent<CharacterMover>();
    EXPECT_FLOAT_EQ(mover->Radius(), 0.3f);
    EXPECT_FLOAT_EQ(mover->Height(), 1.6f);
    EXPECT_FLOAT_EQ(mover->StepOffset(), 0.2f);
    EXPECT_FLOAT_EQ(mover->SlopeLimit(), 30.0f);
    EXPECT_FLOAT_EQ(mover->SkinWidth(), 0.01f);
    EXPECT_FLOAT_EQ(world.Find("Pillar")->GetComponent<CapsuleCollider>()->Height(), 3.0f);

    // The hinge's constraint is counted after a frame has run. The same frame also takes in the
    // pillar's MeshCollider, which the scene gives no mesh.
    world.Frame(World::FIXED_STEP);
    EXPECT_EQ(physics.ConstraintCount(), 1);
}

TEST_F(PhysicsContentTest, LayerMatrixComesFromPhysicsJson) {
    Write("physics.json", R"({"layers": {"Enemy": 8, "Ragdoll": 9},
      "ignoreLayerCollisions": [["Enemy", "Ragdoll"], [12, 12]]})");
    // No load call follows, since the constructor reads physics.json itself. The file therefore
    // has to be written first.
    PhysicsWorld physics;
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(8, 9));
    // A pair is given once in the file and holds in both directions.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(9, 8));
    // A pair may use plain numbers instead of names, and may set a layer against itself.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(12, 12));
    // Ignoring Enemy against Ragdoll leaves Enemy against Enemy colliding.
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(0, 9));
}

TEST_F(PhysicsContentTest, MalformedSettingsNameThePathAndChangeNothing) {
    PhysicsWorld physics;
    // A setting made beforehand, which each failed load below must leave in place.
    physics.IgnoreLayerCollision(3, 4);
    struct Case {
        const char* json;
        const char* error;
    };
    // Errors start with the path of the offending value, array indices counting from 0. In the
    // third case the pair [1, 2] is valid and comes before the bad [3, 40] at index 1, which shows
    // whether a load that fails halfway has already applied something.
    const Case cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({"ignoreLayerCollisions": 5})", "/ignoreLayerCollisions: expected an array"},
        {R"({"ignoreLayerCollisions": [[1, 2], [3, 40]]})", "/ignoreLayerCollisions/1:"},
        {R"({"ignoreLayerCollisions": [[1]]})", "/ignoreLayerCollisions/0:"},
        {R"({"ignoreLayerCollisions": [["Enemy", 2]]})", "no layer is called \"Enemy\""},
        {R"({"layers": {"Enemy": 40}})", "/layers/Enemy: expected a layer number"},
        {R"({"layers": {"Default": 8}})", "/layers/Default: the engine already uses"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(physics.LoadSettings(nlohmann::json::parse(c.json), error)) << c.json;
        // The expected text needs only to occur somewhere in the message, so the wording around it
        // can change freely.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(physics.GetIgnoreLayerCollision(3, 4));
        // Pair 1 and 2 stands in the third case's input ahead of the error, so it would be ignored
        // here if pairs were applied as they were read.
        EXPECT_FALSE(physics.GetIgnoreLayerCollision(1, 2));
    }
}

}  // namespace
}  // namespace ink::test
