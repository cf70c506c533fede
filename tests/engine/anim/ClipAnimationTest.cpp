/*
 * Checks how ClipAnimation plays keyed clips on a small rig: wrap modes, speed, fades, events,
 * bone filters and rest poses, then how clips load from content files and how load errors are
 * reported. Most tests add a clip written as inline JSON, play it, advance the world with Step and
 * compare the clip's time or the bone's pitch with values worked out from linear interpolation
 * between keys. The later tests write real files through TempContent, because they go through the
 * loaders and their caches.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/RigBone.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/TypeRegistry.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace ink::test {
namespace {

// Counts the clip events it receives.
class EventProbe : public Component {
public:
    // Counting, not just flagging, lets the event test tell one call per pass from repeated calls
    // within a pass.
    int pings = 0;
    std::string lastText;
    void Ping() { ++pings; }
    void Say(const std::string& text) { lastText = text; }
};

// Nod: the bone pitches from 0 to 90 degrees over 0.5 s.
const char* NOD = R"({ "length": 0.5, "tracks": [
    { "target": "Bone", "times": [0, 0.5], "rotation": [[0, 0, 0], [90, 0, 0]] } ] })";

// Gives each test a fresh rig with one child. The child's name matters: the inline clips address
// their track to "Bone", and that is how the animation finds what to move.
class ClipAnimationTest : public AnimTest {
protected:
    ClipAnimationTest() {
        rig = world.CreateEntity("Rig");
        bone = world.CreateEntity("Bone", rig);
        animation = rig->AddComponent<ClipAnimation>();
        // With no fade the pose follows the clip from the first step, so tests can expect exact
        // angles. The fade test sets its own value.
        animation->SetFade(0.0f);
    }

    Entity* rig;
    Entity* bone;
    ClipAnimation* animation;
};

// The clip runs 0.5 s from 0 to 90 degrees, so 0.3 s in it stands at 0.3 / 0.5 * 90 = 54 degrees.
// The second step brings the total to 0.8 s: Loop wraps that to 0.3 s and 54 degrees again, while
// ClampForever lets the time run on to 0.8 but holds the pose at 90.
TEST_F(ClipAnimationTest, WrapModesAtAndAfterTheEnd) {
    struct Case {
        const char* wrap;
        bool playingAfter;
        float timeAfter;  // 0.3 s past the 0.5 s clip
        float pitchAfter;
    };
    const Case cases[] = {
        {"Once", false, 0.0f, 90.0f},  // stops, holds its last pose, time reads 0 again
        {"Loop", true, 0.3f, 54.0f},
        {"ClampForever", true, 0.8f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrap);
        std::string json = NOD;
        // Position 1 is just after the opening brace, so the wrap mode becomes the first field of
        // the object and NOD itself stays unchanged for the next case.
        json.insert(1, std::string(R"("wrap": ")") + c.wrap + "\", ");
        // A rig of its own for each case keeps one mode's final pose and time from leaking into
        // the next.
        ClipAnimation* a = world.CreateEntity("Other")->AddComponent<ClipAnimation>();
        Entity* b = world.CreateEntity("Bone", &a->GetEntity());
        a->SetFade(0.0f);
        a->AddClip(Clip("Nod", json));
        a->Play("Nod");
        EXPECT_FLOAT_EQ(a->GetState("Nod")->time, 0.0f);  // right after starting
        Step(0.3f);
        EXPECT_TRUE(a->IsPlaying("Nod"));
        EXPECT_NEAR(a->GetState("Nod")->time, 0.3f, 1e-4f);
        EXPECT_NEAR(PitchOf(*b), 54.0f, 0.01f);
        Step(0.5f);
        EXPECT_EQ(a->IsPlaying(), c.playingAfter);
        EXPECT_NEAR((*a)["Nod"].time, c.timeAfter, 1e-4f);
        EXPECT_NEAR(PitchOf(*b), c.pitchAfter, 0.01f);
    }
}

TEST_F(ClipAnimationTest, PlayingAPlayingClipDoesNotRewindAndPlayStopsTheOthers) {
    animation->AddClip(Clip("Nod", NOD));
    animation->AddClip(Clip("Shake", R"({ "length": 1, "wrap": "Loop", "tracks": [
        { "target": "Bone", "times": [0, 1], "rotation": [[0, 0, 0], [0, 90, 0]] } ] })"));
    animation->Play("Nod");
    Step(0.2f);
    // A second Play while the clip runs must be harmless, since game code may ask for the same
    // clip every frame. The time stays at 0.2 and the next step carries it to 0.3; a rewind would
    // give 0.1.
    animation->Play("Nod");
    EXPECT_NEAR((*animation)["Nod"].time, 0.2f, 1e-4f);
    Step(0.1f);
    EXPECT_NEAR((*animation)["Nod"].time, 0.3f, 1e-4f);

    // Starting another clip both stops the first and resets its time, which is why Nod reads 0
    // here and not 0.3.
    animation->Play("Shake");
    EXPECT_FALSE(animation->IsPlaying("Nod"));
    EXPECT_FLOAT_EQ((*animation)["Nod"].time, 0.0f);
    EXPECT_TRUE(animation->IsPlaying("Shake"));
    Step(0.2f);
    EXPECT_NEAR((*animation)["Shake"].time, 0.2f, 1e-4f);
    // Playing the other clip again starts it from its beginning.
    animation->Play("Nod");
    EXPECT_FLOAT_EQ((*animation)["Nod"].time, 0.0f);
    EXPECT_FLOAT_EQ((*animation)["Shake"].time, 0.0f);
}

TEST_F(ClipAnimationTest, SpeedScalesTimeAndStoppedClipsLeaveThePoseAlone) {
    animation->AddClip(Clip("Nod", NOD));
    (*animation)["Nod"].speed = 0.5f;
    animation->Play("Nod");
    // At half speed 0.4 s of world time moves the clip 0.2 s, which is 0.2 / 0.5 * 90 = 36
    // degrees.
    Step(0.4f);
    EXPECT_NEAR((*animation)["Nod"].time, 0.2f, 1e-4f);
    EXPECT_NEAR(PitchOf(*bone), 36.0f, 0.01f);
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
    // Posed by hand after the stop: if the component still wrote its last pose, the next step
    // would put the bone back to 36 degrees.
    bone->GetTransform().SetLocalEulerAngles({10, 0, 0});
    Step(0.2f);
    EXPECT_NEAR(PitchOf(*bone), 10.0f, 0.01f);
}

TEST_F(ClipAnimationTest, UnknownClipNamesAreLoggedAndChangeNothing) {
    animation->AddClip(Clip("Nod", NOD));
    animation->Play("Nod");
    // Quiet mode keeps the expected error out of the test output, yet LastLine still holds it, so
    // the message can be checked for the missing name.
    Log::SetQuiet(true);
    animation->Play("Wave");
    EXPECT_NE(Log::LastLine().find("Wave"), std::string::npos);
    EXPECT_EQ(animation->GetState("Wave"), nullptr);
    // The two lookups treat an unknown name differently: GetState returns null, while the index
    // operator still gives a state that can be read, with zero length.
    EXPECT_FLOAT_EQ((*animation)["Wave"].Length(), 0.0f);
    Log::SetQuiet(false);
    // The failed Play must leave the running clip alone, although a successful one would have
    // stopped it.
    EXPECT_TRUE(animation->IsPlaying("Nod"));
}

// The rest pose is set before the clip plays, and the keys are applied on top of it: position adds
// (1 + 0.5 = 1.5), scale multiplies (2 * 1.5 = 3 on x), and rotation is the rest rotation followed
// on its right by the key's. A clip treated as absolute would put the bone at 0.5 with scale 1.5.
TEST_F(ClipAnimationTest, ChannelsAreOffsetsFromTheRestPose) {
    bone->GetTransform().SetLocalPosition({0, 1, 0});
    bone->GetTransform().SetLocalEulerAngles({0, 0, 30});
    bone->GetTransform().SetLocalScale({2, 2, 2});
    animation->AddClip(Clip("Pose", R"({ "length": 1, "wrap": "ClampForever", "tracks": [
        { "target": "Bone", "times": [0], "position": [[0, 0.5, 0]], "rotation": [[90, 0, 0]],
          "scale": [[1.5, 1, 1]] } ] })"));
    animation->Play("Pose");
    Step(0.2f);
    const Transform& t = bone->GetTransform();
    EXPECT_NEAR(glm::distance(t.LocalPosition(), glm::vec3(0, 1.5f, 0)), 0.0f, 1e-5f);
    const glm::quat expected =
        Transform::EulerToQuat({0, 0, 30}) * Transform::EulerToQuat({90, 0, 0});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(t.LocalRotation(), expected)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(t.LocalScale(), glm::vec3(3, 2, 2)), 0.0f, 1e-5f);
}

// Keys are interpolated as angles, not as quaternions. As quaternions, 0 and 360 degrees are the
// same orientation and the bone would stand still; as angles, half the clip gives 180 degrees.
TEST_F(ClipAnimationTest, RotationKeysAFullTurnApartSpinAllTheWay) {
    animation->AddClip(Clip("Spin", R"({ "length": 1, "wrap": "Loop", "tracks": [
        { "target": "Bone", "times": [0, 1], "rotation": [[0, 0, 0], [0, 360, 0]] } ] })"));
    animation->Play("Spin");
    Step(0.5f);
    EXPECT_NEAR(bone->GetTransform().LocalEulerAngles().y, 180.0f, 0.01f);
}

// Lets the legs and the upper body of one figure play different clips at once. Halfway through the
// one-second clips the leg should have only Kick's pitch, -60 / 2 = -30, and the arm only Wave's
// roll, -40 / 2 = -20, on top of its rest pose.
TEST_F(ClipAnimationTest, TwoComponentsOnOneRigDriveTheirOwnBones) {
    Entity* figure = world.CreateEntity("Figure");
    constexpr glm::vec3 DOWN{0, -1, 0};
    RigBone::BuildRig(
        *figure,
        {{"Hips", "", {0, 0.9f, 0}, {0, 0, 0}, BoneShape::None, DOWN, 0, 0},
         {"UpperLegL", "Hips", {-0.1f, 0, 0}, {0, 0, 0}, BoneShape::Capsule, DOWN, 0.4f, 0.06f},
         {"Spine", "Hips", {0, 0, 0}, {0, 0, 0}, BoneShape::Capsule, -DOWN, 0.5f, 0.07f},
         {"UpperArmL",
          "Spine",
          {-0.13f, 0.46f, 0},
          {0, 0, -8},
          BoneShape::Capsule,
          DOWN,
          0.3f,
          0.05f}});
    Entity* legBone = AnimationTargets::FindTarget(*figure, "UpperLegL");
    Entity* armBone = AnimationTargets::FindTarget(*figure, "UpperArmL");
    // Taken before anything plays, because the arm rests at a roll of -8 degrees and the expected
    // pose is built on that.
    const glm::quat armRest = armBone->GetTransform().LocalRotation();
    // Both clips key both bones; each component applies only its own.
    const char* kick = R"({ "length": 1, "wrap": "Loop", "tracks": [
        { "target": "UpperLegL", "times": [0, 1], "rotation": [[0, 0, 0], [-60, 0, 0]] },
        { "target": "UpperArmL", "times": [0, 1], "rotation": [[0, 0, 0], [-60, 0, 0]] } ] })";
    const char* wave = R"({ "length": 1, "wrap": "Loop", "tracks": [
        { "target": "UpperLegL", "times": [0, 1], "rotation": [[0, 0, 0], [0, 0, 40]] },
        { "target": "UpperArmL", "times": [0, 1], "rotation": [[0, 0, 0], [0, 0, -40]] } ] })";
    auto* legs = figure->AddComponent<ClipAnimation>();
    auto* top = figure->AddComponent<ClipAnimation>();
    for (ClipAnimation* a : {legs, top}) {
        a->SetFade(0.0f);
        a->AddClip(Clip("Kick", kick));
        a->AddClip(Clip("Wave", wave));
    }
    // Without these lists both components would write both bones, and the result would depend on
    // which one ran last.
    legs->SetBones({"Hips", "UpperLegL"});
    top->SetBones({"Spine", "UpperArmL"});
    legs->Play("Kick");
    top->Play("Wave");
    Step(0.5f);
    EXPECT_TRUE(legs->IsPlaying("Kick"));
    EXPECT_TRUE(top->IsPlaying("Wave"));
    EXPECT_NEAR(PitchOf(*legBone), -30.0f, 0.01f);
    const glm::quat armExpected = armRest * Transform::EulerToQuat({0, 0, -20});
    EXPECT_NEAR(std::abs(glm::dot(armBone->GetTransform().LocalRotation(), armExpected)), 1.0f,
                1e-5f);
}

// Covers two cases: a change to a different clip is blended over the fade time, and a replay of
// the clip that played last is not.
TEST_F(ClipAnimationTest, FadeEasesIntoANewClip) {
    animation->SetFade(0.4f);
    animation->AddClip(Clip("Pose", R"({ "length": 1, "wrap": "ClampForever", "tracks": [
        { "target": "Bone", "times": [0], "rotation": [[80, 0, 0]] } ] })"));
    animation->Play("Pose");
    Step(0.2f);
    const float midway = PitchOf(*bone);
    // The bounds are wide on purpose. They show that the pose is on its way from 0 to 80 halfway
    // through the fade, without fixing the shape of the easing curve.
    EXPECT_GT(midway, 10.0f);
    EXPECT_LT(midway, 70.0f);
    Step(0.2f);
    EXPECT_NEAR(PitchOf(*bone), 80.0f, 0.01f);

    // Playing the same clip again (a shot after a shot) starts crisp, with no fade.
    animation->AddClip(Clip("Nod", NOD));
    animation->Play("Nod");
    // Longer than both the 0.4 s fade and the 0.5 s clip, so Nod has fully taken over from Pose
    // and stopped before it is played again.
    Step(0.6f);
    EXPECT_FALSE(animation->IsPlaying());
    animation->Play("Nod");
    Step(0.1f);
    // With no fade, 0.1 s into the clip is 0.1 / 0.5 * 90 = 18 degrees; a 0.4 s fade would still
    // hold the bone near the 90 degrees it ended on.
    EXPECT_NEAR(PitchOf(*bone), 18.0f, 0.01f);
}

TEST_F(ClipAnimationTest, EventsCallRegisteredMethodsOncePerPass) {
    // Events name their methods as text, so the probe must be registered under those names before
    // the clip can call it. The probe sits on the same entity as the animation.
    TypeRegistry::Instance()
        .Add<EventProbe>("EventProbe")
        .Method("Ping", &EventProbe::Ping)
        .Method("Say", &EventProbe::Say);
    auto* probe = rig->AddComponent<EventProbe>();
    // The event named NobodyHasThis has no receiver. The pings of later passes show that such an
    // event doesn't stop playback or the events after it.
    animation->AddClip(Clip("Beat", R"({ "length": 0.5, "wrap": "Loop", "tracks": [],
        "events": [ { "time": 0, "method": "Ping" },
                    { "time": 0.25, "method": "Say", "arg": "half" },
                    { "time": 0.25, "method": "NobodyHasThis" } ] })"));
    animation->AddClip(Clip("End", R"({ "length": 0.3, "tracks": [],
        "events": [ { "time": 0.3, "method": "Ping" } ] })"));
    animation->Play("Beat");
    Step(0.1f);
    // The event at time 0 fires as the clip starts, while the one at 0.25 s is still ahead.
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(probe->lastText, "");
    Step(1.0f);  // two more passes start at 0.5 and 1.0
    EXPECT_EQ(probe->pings, 3);
    EXPECT_EQ(probe->lastText, "half");

    probe->pings = 0;
    animation->Play("End");
    Step(0.5f);  // an event at the very end of a clip that stops there still fires, once
    EXPECT_EQ(probe->pings, 1);
    EXPECT_FALSE(animation->IsPlaying());
}

// No test code calls Play here: the template's "clip" field alone must start the animation. The
// clip is listed by its path, "Test/Nod", but is played and looked up by the last part, "Nod".
TEST_F(ClipAnimationTest, ContentSetsClipsAndTheDefaultClipPlaysWhenEnabled) {
    TempContent content;
    content.Write("Clips/Test/Nod.json", NOD);
    content.Write("Nodder.json", R"({ "name": "Nodder",
        "components": [ { "type": "ClipAnimation", "clips": ["Test/Nod"], "clip": "Nod",
                          "fade": 0 } ],
        "children": [ { "name": "Bone" } ] })");
    ContentLoader loader(TypeRegistry::Instance());
    world.SetContent(&loader);
    Entity* nodder = world.Instantiate("Nodder");
    ASSERT_TRUE(nodder);
    auto* a = nodder->GetComponent<ClipAnimation>();
    EXPECT_EQ(a->Clip(), "Nod");
    EXPECT_TRUE(a->IsPlaying("Nod"));
    Step(0.2f);
    EXPECT_NEAR(PitchOf(*nodder->Find("Bone")), 36.0f, 0.01f);
}

// Each case breaks one thing, such as key times that go backwards, a vector with too few numbers,
// or a length shorter than the last key. The expected path points at the exact element, so a
// content author can find it: "/tracks/0/times/2" is the 0.2 that follows 0.5.
TEST_F(ClipAnimationTest, BrokenClipFilesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* jsonPath;
    };
    const Case cases[] = {
        {R"({ "length": 1 })", "/tracks"},
        {R"({ "tracks": [ { "times": [0], "rotation": [[0, 0, 0]] } ] })", "/tracks/0/target"},
        {R"({ "tracks": [ { "target": "A", "times": [0, 0.5, 0.2],
              "rotation": [[0, 0, 0], [0, 0, 0], [0, 0, 0]] } ] })",
         "/tracks/0/times/2"},
        {R"({ "tracks": [ { "target": "A", "times": [0, 1], "rotation": [[0, 0, 0], [1, 2]] } ] })",
         "/tracks/0/rotation/1"},
        {R"({ "tracks": [ { "target": "A", "times": [0, 1] } ] })", "/tracks/0"},
        {R"({ "tracks": [ { "target": "A", "times": [0], "spin": [[0, 0, 0]] } ] })",
         "/tracks/0/spin"},
        {R"({ "wrap": "Bounce", "tracks": [ { "target": "A", "times": [0, 1],
              "scale": [[1, 1, 1], [2, 2, 2]] } ] })",
         "/wrap"},
        {R"({ "length": 0.5, "tracks": [ { "target": "A", "times": [0, 1],
              "scale": [[1, 1, 1], [2, 2, 2]] } ] })",
         "/length"},
        {R"({ "length": 1, "tracks": [], "events": [ { "time": 2, "method": "Ping" } ] })",
         "/events/0/time"},
        {R"({ "tracks": [ { "target": "A", "field": "color", "times": [0], "values": [1] } ] })",
         "/tracks/0/field"},
    };
    TempContent content;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].json);
        // The file name carries the case's index, and the template below uses Clip3, the fourth
        // case. Inserting a case before it changes which error the template meets.
        const std::string path = "Broken/Clip" + std::to_string(i);
        content.Write(AnimationClip::FilePath(path), cases[i].json);
        ContentError error;
        EXPECT_FALSE(AnimationClip::Load(path, error));
        EXPECT_EQ(error.file, content.Path(AnimationClip::FilePath(path)));
        EXPECT_EQ(error.jsonPath, cases[i].jsonPath);
        EXPECT_FALSE(error.message.empty());
    }

    // Through a template, the load error names the template's field and the clip file.
    content.Write("Dancer.json", R"({ "name": "Dancer", "components": [
        { "type": "ClipAnimation", "clips": ["Broken/Clip3"] } ] })");
    ContentLoader loader(TypeRegistry::Instance());
    world.SetContent(&loader);
    Log::SetQuiet(true);
    EXPECT_FALSE(world.Instantiate("Dancer"));
    Log::SetQuiet(false);
    ASSERT_TRUE(loader.LastError());
    EXPECT_EQ(loader.LastError()->jsonPath, "/components/0/clips");
    // The outer error can only point at the template's clip list, so the inner one, with its own
    // file and path, has to survive inside the message.
    EXPECT_NE(loader.LastError()->message.find("Clip3.json: /tracks/0/rotation/1"),
              std::string::npos)
        << loader.LastError()->Text();
}

// Rewrites a clip and a controller on disk after both were loaded. The old clip length must still
// come back until the cache is cleared, and the new contents afterwards.
TEST_F(ClipAnimationTest, ClearingTheLoadersCacheRereadsClipsAndControllersThatChanged) {
    TempContent content;
    const std::string clipFile = AnimationClip::FilePath("Cached/Step");
    const std::string controllerFile = "Animators/Cached.json";
    const auto controller = [](const char* state) {
        return std::string(R"({"layers": [{"states": [{"name": ")") + state + R"("}]}]})";
    };
    content.Write(clipFile, R"({"length": 1, "tracks": []})");
    content.Write(controllerFile, controller("Idle"));
    ContentError error;
    ASSERT_TRUE(AnimationClip::Load("Cached/Step", error)) << error.Text();
    ASSERT_TRUE(AnimatorController::Load("Cached", error)) << error.Text();

    content.Write(clipFile, R"({"length": 2, "tracks": []})");
    content.Write(controllerFile, controller("Run"));
    EXPECT_EQ(AnimationClip::Load("Cached/Step", error)->Length(), 1.0f);
    // A new loader is enough to clear the cache, which shows that loaded clips and controllers are
    // shared and don't belong to one loader object.
    ContentLoader(TypeRegistry::Instance()).ClearCache();
    EXPECT_EQ(AnimationClip::Load("Cached/Step", error)->Length(), 2.0f);
    const AnimatorControllerRef reread = AnimatorController::Load("Cached", error);
    ASSERT_TRUE(reread) << error.Text();
    EXPECT_EQ(reread->Layers()[0].states[0].name, "Run");
}

}  // namespace
}  // namespace ink::test
