/*
 * Checks small scene props: a button that opens a gate, timed removal, a sign that faces the
 * player, a particle emitter and a random push. A test writes a template as JSON, makes an object
 * from it, steps the world and reads back transforms, animator states or velocities. Several props
 * act or remove themselves in their first frames, so the player, rotation or visitor they depend
 * on has to be in place before the world runs. Objects that may vanish are held through handles,
 * which turn false when their target goes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/SceneButton.h"
#include "tests/game/enemies/CombatFixture.h"

namespace {

class ScenePropsTest : public CombatFixture {
protected:
    // A body that moves into whatever volume it is made in; any collider presses a button.
    ink::Entity* Visitor(const glm::vec3& at) {
        // Position comes before the collider, so the body first touches things at `at` and not at
        // the origin. Being kinematic, it is not moved by gravity or contacts.
        ink::Entity* thing = world.CreateEntity("Visitor");
        thing->GetTransform().SetPosition(at);
        thing->AddComponent<ink::Rigidbody>()->SetKinematic(true);
        thing->AddComponent<ink::SphereCollider>();
        return thing;
    }
    int CountNamed(const std::string& name) const { return CountRoots(name); }
};

// Neither controller has transitions, so a state changes only when code plays another one.
constexpr const char* STATES_UP_PRESS =
    R"({"layers": [{"name": "Base", "default": "Up", "states": [{"name": "Up"}, {"name": "Press"}]}]})";
constexpr const char* STATES_CLOSED_OPEN =
    R"({"layers": [{"name": "Base", "default": "Closed", "states": [{"name": "Closed"}, {"name": "Open"}]}]})";

// The parameter says whether the button has an activator; without one it must still press and
// change colour.
class SceneButtonTest : public ScenePropsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ScenePropsTest::SetUp();
        // Pasted into the JSON as it is, so the reference carries its own quotes while null must
        // stay bare.
        const std::string activator = GetParam() ? R"("@Gate:GateActivator")" : "null";
        Write("Test/ButtonAndGate", std::string(R"({"name": "Place", "children": [
            {"name": "Button", "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [2, 0.5, 2]},
                {"type": "Animator", "controller": )") +
                                        STATES_UP_PRESS + R"(},
                {"type": "SceneButton", "_button": "@Button:Animator", "_activator": )" +
                                        activator + R"(,
                 "_rendererRed": "@Button/Red:MeshRenderer",
                 "_rendererGreen": "@Button/Green:MeshRenderer"}],
             "children": [
                {"name": "Red", "components": [{"type": "MeshRenderer"}]},
                {"name": "Green", "components": [{"type": "MeshRenderer"}]}]},
            {"name": "Gate", "position": [0, 0, 10], "components": [
                {"type": "Animator", "controller": )" +
                                        STATES_CLOSED_OPEN + R"(},
                {"type": "GateActivator", "_animator": "@Gate:Animator"}]}]})");
    }
};

TEST_P(SceneButtonTest, TheFirstColliderPressesItAndLaterOnesChangeNothing) {
    ink::Entity* place = Make("Test/ButtonAndGate", glm::vec3(0.0f));
    ASSERT_TRUE(place);
    ink::Entity* button = place->Find("Button");
    auto* red = button->Find("Red")->GetComponent<ink::MeshRenderer>();
    auto* green = button->Find("Green")->GetComponent<ink::MeshRenderer>();
    auto* press = button->GetComponent<ink::Animator>();
    auto* gate = place->Find("Gate")->GetComponent<ink::Animator>();
    // The button's component removes itself once pressed, so a raw pointer could not be tested
    // afterwards.
    const ink::Handle<SceneButton> component(button->GetComponent<SceneButton>());
    // Settles the starting look, red shown and green hidden, before anyone arrives.
    Run(0.1f);
    EXPECT_TRUE(red->Enabled());
    EXPECT_FALSE(green->Enabled());

    Visitor(glm::vec3(0.5f, 0, 0));
    Visitor(glm::vec3(-0.5f, 0, 0));  // two in the same step: still one press
    Run(0.1f);
    EXPECT_TRUE(press->IsInState("Press"));
    // The gate opens exactly when the parameter gave the button an activator; otherwise it stays
    // closed.
    EXPECT_EQ(gate->IsInState("Open"), GetParam());
    EXPECT_FALSE(red->Enabled());
    EXPECT_TRUE(green->Enabled());
    EXPECT_FALSE(component);

    // Put everything back by hand: a later visitor must not press again.
    press->Play("Up", 0);
    gate->Play("Closed", 0);
    red->SetEnabled(true);
    // A fresh body, since the first two are already inside the volume and would not enter it
    // again.
    Visitor(glm::vec3(0, 0, 0.5f));
    Run(0.1f);
    EXPECT_TRUE(press->IsInState("Up"));
    EXPECT_TRUE(gate->IsInState("Closed"));
    EXPECT_TRUE(red->Enabled());
}

// Bool() runs the suite with false and true; the lambda turns these into readable test names.
INSTANTIATE_TEST_SUITE_P(Activator, SceneButtonTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithGate" : "WithoutActivator");
                         });

TEST_F(ScenePropsTest, TimersRemoveTheirObjectOnTheFirstFrameAfterTheirTime) {
    struct Case {
        const char* component;
        float seconds;
    };
    // The first two cases rely on built-in times of 1 s and 5 s; the third shows that TimerMax
    // replaces the 5.
    for (const Case& c :
         {Case{R"({"type": "AutoDestruct"})", 1.0f}, Case{R"({"type": "DestroyAfterTime"})", 5.0f},
          Case{R"({"type": "DestroyAfterTime", "TimerMax": 0.5})", 0.5f}}) {
        SCOPED_TRACE(c.component);
        Write("Test/Timed",
              std::string(R"({"name": "Timed", "components": [)") + c.component + "]}");
        const ink::Handle<ink::Entity> timed(Make("Test/Timed", glm::vec3(0.0f)));
        // Frames of 1/16 s add up without rounding, so "after" is exact.
        const float frame = 0.0625f;
        float lived = 0.0f;
        // The extra second ends the loop if the object never goes, and the upper bound below then
        // fails instead of the test hanging.
        while (timed && lived < c.seconds + 1.0f) {
            world.Frame(frame);
            lived += frame;
        }
        // For 0.5 s: after eight frames lived is exactly 0.5 and the object must still be there;
        // the ninth brings it to 0.5625 and must remove it.
        EXPECT_GT(lived, c.seconds);
        EXPECT_LE(lived, c.seconds + frame + 1e-4f);
    }
}

TEST_F(ScenePropsTest, LookAtStickmanWithoutAPlayerRemovesItselfAndNeverTurns) {
    Write("Test/Sign", R"({"name": "Sign", "components": [{"type": "LookAtStickman"}]})");
    ink::Entity* sign = Make("Test/Sign", glm::vec3(0.0f));
    sign->GetTransform().SetEulerAngles(glm::vec3(10, 20, 30));
    Run(0.1f);
    // Only the component goes; the sign itself stays, with the angles it was given.
    EXPECT_EQ(sign->Components().size(), 0u);
    const glm::vec3 angles = sign->GetTransform().EulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 20.0f, 1e-3f);
}

TEST_F(ScenePropsTest, LookAtStickmanTurnsOnlyAboutTheVerticalAxis) {
    // Made before the sign, because the component removes itself when it finds no player.
    MakePlayer(glm::vec3(5, 3, 5));
    Write("Test/Sign", R"({"name": "Sign", "components": [{"type": "LookAtStickman"}]})");
    ink::Entity* sign = Make("Test/Sign", glm::vec3(0.0f));
    Run(0.1f);
    const glm::vec3 angles = sign->GetTransform().EulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
    // The player is 5 along x and 5 along z, which gives a heading of 45 degrees; his height of 3
    // must not tilt the sign.
    EXPECT_NEAR(angles.y, 45.0f, 1e-2f);
}

TEST_F(ScenePropsTest, AnEmitterStartsItsCountAgainAfterEachCopyAndLosesTheOvershoot) {
    Write("Test/Spark", R"({"name": "Spark", "rotation": [20, 0, 0]})");
    Write("Test/Emitter", R"({"name": "Emitter", "components": [
        {"type": "ParticlesFiringSpawner", "_prefab": "Test/Spark", "_rate": 0.11}]})");
    ink::Entity* emitter = Make("Test/Emitter", glm::vec3(1, 2, 3));
    // The emitter is tilted by 30 and the template by 20, so the zero tilt expected below can come
    // from neither; only the heading of 90 is passed on.
    emitter->GetTransform().SetEulerAngles(glm::vec3(30, 90, 0));
    // At 60 frames a second the count passes 0.11 on every seventh frame: 8 copies a second,
    // not the 9 that subtracting the rate would give.
    for (int i = 0; i < 60; ++i) {
        world.Frame(FRAME);
    }
    // Seven frames make 0.1167 s, the first count above 0.11, and 60 / 7 leaves 8 whole rounds.
    EXPECT_EQ(CountNamed("Spark"), 8);
    ink::Entity* spark = world.Find("Spark");
    ASSERT_TRUE(spark);
    EXPECT_NEAR(glm::distance(spark->GetTransform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    const glm::vec3 angles = spark->GetTransform().EulerAngles();
    EXPECT_NEAR(angles.y, 90.0f, 1e-2f);
    EXPECT_NEAR(angles.x, 0.0f, 1e-2f);
}

TEST_F(ScenePropsTest, ARandomForceAlwaysPushesBackwardsAlongItsOwnAxes) {
    Write("Test/Shell", R"({"name": "Shell", "components": [
        {"type": "Rigidbody", "mass": 1, "useGravity": false},
        {"type": "SphereCollider", "radius": 0.05, "isTrigger": true},
        {"type": "AddRandomForce", "_rigidbody": "@.:Rigidbody", "_force": 100}]})");
    // Twenty shells give the random force twenty draws, and the spacing of 2 keeps their small
    // spheres apart.
    for (int i = 0; i < 20; ++i) {
        ink::Entity* shell = Make("Test/Shell", glm::vec3(i * 2.0f, 0, 0));
        // Turned before the first frame, so a push along the world's axes would show up on the
        // wrong local axis.
        shell->GetTransform().SetEulerAngles(glm::vec3(0, 90, 0));
    }
    Run(0.1f);
    for (ink::Entity* root : world.Roots()) {
        if (root->Name() != "Shell") {
            continue;
        }
        // Undoes the shell's own rotation, so that z is its own forward axis whichever way it
        // faces.
        const glm::vec3 local = root->GetTransform().InverseTransformDirection(
            root->GetComponent<ink::Rigidbody>()->Velocity());
        const float step = ink::World::FIXED_STEP;
        // With mass 1, one step of force F gives a speed of F times the step. The bounds therefore
        // mean a force of 100 to 200 backwards and at most 100 to either side, applied for a
        // single step although the run lasts 0.1 s.
        EXPECT_GE(local.z, -200.0f * step - 1e-3f);
        EXPECT_LT(local.z, -100.0f * step + 1e-3f);
        EXPECT_GE(local.x, -100.0f * step - 1e-3f);
        EXPECT_LT(local.x, 100.0f * step);
    }
}

}  // namespace
