/*
 * Checks the state-driven animator: triggers, field tracks, layers, enabling, unscaled time and
 * load errors. The fixture builds a gate whose children bear the names that the clips target,
 * registers the Dial fields and hands the animator a controller parsed from GATE. Tests then start
 * states by name, step the world and compare the pose with values worked out from the keys.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace ink::test {
namespace {

// Stands in for a widget: a float and a colour that states animate by field name.
class Dial : public Component {
public:
    float level = 0.0f;
    glm::vec4 tint{1.0f};
};

// A gate: "Shut" by default; "Open" raises the door by 2 m in 1 s and holds; the "Close"
// trigger shuts it again. "Blink" flashes the dial and goes back to "Shut" at its end.
const char* GATE = R"({ "layers": [ { "name": "Base", "default": "Shut", "states": [
    { "name": "Shut" },
    { "name": "Open",
      "clip": { "length": 1, "tracks": [
          { "target": "Door", "times": [0, 1], "position": [[0, 0, 0], [0, 2, 0]] } ] },
      "transitions": [ { "to": "Shut", "trigger": "Close" } ] },
    { "name": "Blink", "speed": 2,
      "clip": { "length": 0.4, "tracks": [
          { "target": "Panel", "field": "Dial.level", "times": [0, 0.4], "values": [0, 8] },
          { "target": "Panel", "field": "Dial.tint", "times": [0, 0.4],
            "values": [[1, 1, 1, 0], [1, 0, 0, 1]] } ] },
      "transitions": [ { "to": "Shut", "onEnd": true } ] } ] },
  { "name": "Lamp", "states": [
    { "name": "Glow", "clip": { "length": 1, "wrap": "Loop", "tracks": [
        { "target": "Lamp", "times": [0, 1], "scale": [[1, 1, 1], [3, 3, 3]] } ] } } ] } ] })";

class AnimatorTest : public AnimTest {
protected:
    AnimatorTest() {
        // Tracks address these as "Dial.level" and "Dial.tint", so the type and field names have
        // to match the JSON.
        TypeRegistry::Instance()
            .Add<Dial>("Dial")
            .Field("level", &Dial::level)
            .Field("tint", &Dial::tint);
        gate = world.CreateEntity("Gate");
        door = world.CreateEntity("Door", gate);
        // A track finds this by two names: the entity "Panel" as its target and the component type
        // in its field.
        dial = world.CreateEntity("Panel", gate)->AddComponent<Dial>();
        lamp = world.CreateEntity("Lamp", gate);
        ContentError error;
        auto controller = AnimatorController::Parse(nlohmann::json::parse(GATE), "(test)", error);
        EXPECT_TRUE(controller) << error.Text();
        animator = gate->AddComponent<Animator>();
        animator->SetController(controller);
    }

    float DoorHeight() const { return door->GetTransform().LocalPosition().y; }

    // The world in the base fixture holds these entities, so nothing here deletes them.
    Entity* gate;
    Entity* door;
    Entity* lamp;
    Dial* dial;
    Animator* animator;
};

TEST_F(AnimatorTest, PlaysStatesAndLeavesThemOnTriggers) {
    EXPECT_EQ(animator->CurrentState(), "Shut");
    animator->Play("Open");
    Step(0.5f);
    // Half of the 1 s clip gives half of the 2 m rise.
    EXPECT_NEAR(DoorHeight(), 1.0f, 1e-4f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
    Step(1.0f);  // a state that does not loop holds its last pose
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_NEAR(DoorHeight(), 2.0f, 1e-4f);

    animator->SetTrigger("Close");
    EXPECT_TRUE(animator->IsTriggerSet("Close"));
    Step(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Shut");
    EXPECT_FALSE(animator->IsTriggerSet("Close"));  // used up by the transition
}

TEST_F(AnimatorTest, TriggersWaitForAStateThatUsesThem) {
    // "Shut" has no transition on this trigger, so it stays set. Once "Open" plays, the waiting
    // trigger sends it back to "Shut" within a single step.
    animator->SetTrigger("Close");
    Step(0.3f);
    EXPECT_EQ(animator->CurrentState(), "Shut");
    animator->Play("Open");
    Step(0.1f);
    EXPECT_EQ(animator->CurrentState(), "Shut");
}

TEST_F(AnimatorTest, AnimatesRegisteredFieldsAndLeavesAtTheEndOfAState) {
    animator->Play("Blink");
    Step(0.1f);  // speed 2: 0.2 s into the 0.4 s clip
    EXPECT_NEAR(dial->level, 4.0f, 1e-4f);
    // Halfway between the keys (1, 1, 1, 0) and (1, 0, 0, 1), alpha included.
    EXPECT_NEAR(glm::distance(dial->tint, glm::vec4(1, 0.5f, 0.5f, 0.5f)), 0.0f, 1e-5f);
    // This step reaches the 0.4 s end: the last key is applied and the onEnd transition taken in
    // the same step. "Shut" has no clip, so the level stays at 8.
    Step(0.1f);
    EXPECT_NEAR(dial->level, 8.0f, 1e-4f);
    EXPECT_EQ(animator->CurrentState(), "Shut");
}

TEST_F(AnimatorTest, PlayAtANormalizedTimeAndLayersRunSideBySide) {
    // The arguments are state, layer and start as a share of the length. After 0.1 s the door is
    // at 0.35 of 2 m, or 0.7, and the lamp's scale at 1 + 0.6 * 2 = 2.2.
    animator->Play("Open", 0, 0.25f);
    animator->Play("Glow", 1, 0.5f);
    Step(0.1f);
    EXPECT_NEAR(DoorHeight(), 0.7f, 1e-4f);
    EXPECT_NEAR(lamp->GetTransform().LocalScale().x, 2.2f, 1e-4f);
    // Without a time, the current state goes on; with one, it starts over from there.
    animator->Play("Open");
    Step(0.1f);
    // Goes on from 0.35 to 0.45 of the rise; a restart would give 0.2.
    EXPECT_NEAR(DoorHeight(), 0.9f, 1e-4f);
    animator->Play("Open", 0, 0.0f);
    Step(0.1f);
    EXPECT_NEAR(DoorHeight(), 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, DisabledHoldsThePoseAndEnablingStartsAgainFromTheDefaults) {
    animator->Play("Open");
    Step(0.5f);
    animator->SetEnabled(false);
    Step(0.5f);
    EXPECT_NEAR(DoorHeight(), 1.0f, 1e-4f);
    // Disabling puts the state back to the default at once, though the door keeps its height.
    EXPECT_EQ(animator->CurrentState(), "Shut");
    // A Play made while disabled is kept and starts from the beginning on enabling: 0.2 s gives
    // 0.4 m.
    animator->Play("Open");
    animator->SetEnabled(true);
    Step(0.2f);
    EXPECT_NEAR(DoorHeight(), 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    world.SetTimeScale(0.0f);
    animator->Play("Open");
    Step(0.3f);
    EXPECT_NEAR(DoorHeight(), 0.0f, 1e-6f);
    TempContent content;
    // The target "." is the animator's own entity, whose height is read below. The layer names no
    // default, so its one state plays without a call to Play.
    content.Write("Paused.json", R"({ "name": "Paused", "components": [ { "type": "Animator",
        "unscaledTime": true, "controller": { "layers": [ { "states": [ { "name": "Rise",
            "clip": { "length": 1, "tracks": [ { "target": ".", "times": [0, 1],
                                                  "position": [[0, 0, 0], [0, 1, 0]] } ] }
        } ] } ] } } ] })");
    ContentLoader loader(TypeRegistry::Instance());
    world.SetContent(&loader);
    Entity* paused = world.Instantiate("Paused");
    ASSERT_TRUE(paused) << (loader.LastError() ? loader.LastError()->Text() : "");
    Step(0.3f);
    EXPECT_NEAR(paused->GetTransform().LocalPosition().y, 0.3f, 1e-4f);
}

TEST_F(AnimatorTest, ControllerFaultsNameTheFileAndTheField) {
    TempContent content;
    // State "B" does not exist, so the error points at the transition's "to".
    content.Write("Animators/Broken.json", R"({ "layers": [ { "states": [
        { "name": "A", "transitions": [ { "to": "B", "trigger": "Go" } ] } ] } ] })");
    // Two times but one rotation key.
    content.Write("Clips/Bad.json", R"({ "tracks": [ { "target": "X", "times": [0, 1],
        "rotation": [[0, 0, 0]] } ] })");
    content.Write("Animators/BadClip.json",
                  R"({ "layers": [ { "states": [ { "name": "A", "clip": "Bad" } ] } ] })");
    struct Case {
        const char* path;
        const char* file;
        const char* jsonPath;
    };
    // A fault inside a clip is reported against the clip's file, not the controller that names it.
    // A file that cannot be found has no JSON path.
    const Case cases[] = {
        {"Broken", "Animators/Broken.json", "/layers/0/states/0/transitions/0/to"},
        {"BadClip", "Clips/Bad.json", "/tracks/0/rotation"},
        {"Missing", "Animators/Missing.json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ContentError error;
        EXPECT_FALSE(AnimatorController::Load(c.path, error));
        EXPECT_EQ(error.file, content.Path(c.file));
        EXPECT_EQ(error.jsonPath, c.jsonPath);
        EXPECT_FALSE(error.message.empty());
    }
}

}  // namespace
}  // namespace ink::test
