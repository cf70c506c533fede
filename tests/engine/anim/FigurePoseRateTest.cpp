/*
 * Checks how often AnimationSystem poses figures placed round a viewpoint, and that posing them
 * less often loses nothing. MakeFigure puts a looping clip on a rig with one bone, and PosesIn
 * steps the world frame by frame, counting the frames that changed the bone's pitch. The other
 * tests step past a change, such as a move nearer or the clip's end, and compare the bone with the
 * exact angle, or with a second world that has no viewpoint. A test of reduced posing must set the
 * viewpoint first, as without one figures are posed every frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/anim/RigBone.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace ink::test {
namespace {

// The bone pitches from 0 to 90 degrees over 1 s, again and again.
const char* NOD = R"({ "length": 1, "wrap": "Loop", "tracks": [
    { "target": "Bone", "times": [0, 1], "rotation": [[0, 0, 0], [90, 0, 0]] } ] })";

// Figures round a viewpoint at the origin looking along +Z.
class FigurePoseRateTest : public AnimTest {
protected:
    FigurePoseRateTest() {
        system = world.GetSystem<AnimationSystem>();
        viewpoint = world.CreateEntity("Viewpoint");
    }

    struct Figure {
        ClipAnimation* animation;
        Entity* bone;
    };

    Figure MakeFigure(const glm::vec3& at, bool rigBone = true, const char* clip = NOD) {
        Entity* rig = world.CreateEntity("Figure");
        rig->GetTransform().SetPosition(at);
        Entity* bone = world.CreateEntity("Bone", rig);
        if (rigBone) {
            bone->AddComponent<RigBone>();
        }
        auto* animation = rig->AddComponent<ClipAnimation>();
        // With no fade the bone shows the clip's own angle. NOD then gains 9 degrees with each
        // frame of 0.1 s.
        animation->SetFade(0.0f);
        animation->AddClip(Clip("Nod", clip));
        animation->Play("Nod");
        return {animation, bone};
    }

    // How many of `frames` frames moved each figure's bone.
    std::vector<int> PosesIn(int frames, const std::vector<Figure>& figures) {
        std::vector<int> poses(figures.size(), 0);
        for (int frame = 0; frame < frames; ++frame) {
            std::vector<float> before;
            for (const Figure& f : figures) {
                before.push_back(PitchOf(*f.bone));
            }
            Step(FRAME);
            for (size_t i = 0; i < figures.size(); ++i) {
                // A bone that was not posed keeps the very same pitch, so an exact comparison will
                // do. A posed one differs, as NOD keeps turning until it wraps at 1 s.
                poses[i] += PitchOf(*figures[i].bone) != before[i] ? 1 : 0;
            }
        }
        return poses;
    }

    AnimationSystem* system;
    Entity* viewpoint;
};

// The counts stand for a pose every frame (8 of 8), every second frame (4) or every fourth (2).
// Being behind costs as much as being far, but a figure just behind the viewpoint, at z = -1, is
// still posed in full.
TEST_F(FigurePoseRateTest, FiguresFarFromOrBehindTheViewpointArePosedLessOftenOnTime) {
    const struct Case {
        const char* what;
        glm::vec3 at;
        bool rigBone;
        bool withViewpoint;
        int posesIn8;
    } cases[] = {
        {"near, ahead", {3, 0, 10}, true, true, 8},
        {"middle distance", {0, 0, 20}, true, true, 4},
        {"far", {10, 0, 40}, true, true, 2},
        {"near, behind", {0, 0, -5}, true, true, 2},
        {"beside, within the margin behind", {4, 0, -1}, true, true, 8},
        {"far, no viewpoint", {0, 0, 40}, true, false, 8},
        {"far, moving what is not a rig bone", {0, 0, 40}, false, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withViewpoint) {
            system->SetViewpoint(*viewpoint);
        } else {
            // The system is shared by the cases, so the viewpoint an earlier case set has to be
            // taken away again.
            system->ClearViewpoint(*viewpoint);
        }
        const Figure figure = MakeFigure(c.at, c.rigBone);
        EXPECT_EQ(PosesIn(8, {figure})[0], c.posesIn8);
        // The clip's own time is exact every frame, whatever the pose.
        EXPECT_NEAR(figure.animation->GetState("Nod")->time, 0.8f, 1e-4f);
        world.Destroy(&figure.animation->GetEntity());
        Step(FRAME);
    }
}

TEST_F(FigurePoseRateTest, AFigureThatComesNearIsPosedExactlyInThatFrame) {
    system->SetViewpoint(*viewpoint);
    const Figure figure = MakeFigure({0, 0, 40});
    // Three far frames leave the bone behind its clip. The fourth has to pose at the clip's
    // present time, 0.4 x 90 = 36 degrees, not go on from the last pose shown.
    Step(3 * FRAME);
    figure.animation->GetEntity().GetTransform().SetPosition({0, 0, 5});
    Step(FRAME);
    EXPECT_NEAR(PitchOf(*figure.bone), 36.0f, 0.01f);  // 0.4 s into the clip
}

// Frame 5 poses at 0.5 s, about 82 degrees (0.5 / 0.55 x 90). Reading 90 shows that the frame in
// which the clip ends poses the bone out of turn.
TEST_F(FigurePoseRateTest, AClipThatRunsOutFarAwayIsLeftAtItsLastPose) {
    system->SetViewpoint(*viewpoint);
    const Figure figure = MakeFigure({0, 0, 40}, true, R"({ "length": 0.55, "tracks": [
        { "target": "Bone", "times": [0, 0.55], "rotation": [[0, 0, 0], [90, 0, 0]] } ] })");
    Step(6 * FRAME);  // posed in frames 1 and 5; it runs out in frame 6
    EXPECT_FALSE(figure.animation->IsPlaying());
    EXPECT_NEAR(PitchOf(*figure.bone), 90.0f, 0.01f);
}

// Whatever reads a far figure's bones asks it to catch up first, and gets the pose posing every
// frame would have given: through clip changes, fades into them and stops, frame by frame.
TEST_F(FigurePoseRateTest, ACaughtUpFigureHoldsThePosePosingEveryFrameGives) {
    const char* SHAKE = R"({ "length": 0.7, "wrap": "Loop", "tracks": [
        { "target": "Bone", "times": [0, 0.7], "rotation": [[0, 0, 0], [0, 80, 20]] } ] })";
    World reference;  // no viewpoint: every frame
    reference.AddSystem(std::make_unique<AnimationSystem>());
    system->SetViewpoint(*viewpoint);
    std::vector<Figure> figures;
    for (World* w : {&world, &reference}) {
        Entity* rig = w->CreateEntity("Figure");
        rig->GetTransform().SetPosition({0, 0, 40});
        Entity* bone = w->CreateEntity("Bone", rig);
        bone->AddComponent<RigBone>();
        auto* animation = rig->AddComponent<ClipAnimation>();
        // A fade lasts two and a half frames, so the far figure can fall behind in the middle of
        // one.
        animation->SetFade(0.25f);
        animation->AddClip(Clip("Nod", NOD));
        animation->AddClip(Clip("Shake", SHAKE));
        animation->Play("Nod");
        figures.push_back({animation, bone});
    }
    int behind = 0;
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        for (const Figure& f : figures) {
            // Frame 21 changes the clip 0.2 s after frame 19 started one, inside the 0.25 s fade,
            // so changes that overlap are covered too.
            if (frame == 6 || frame == 21) {
                f.animation->Play("Shake");
            } else if (frame == 13) {
                f.animation->Play("Nod");
            } else if (frame == 17) {
                f.animation->Stop();
            } else if (frame == 19) {
                f.animation->Play("Nod");
            }
        }
        world.Frame(FRAME);
        reference.Frame(FRAME);
        if (frame % 5 != 4) {
            continue;  // read now and then: the clip changes find it behind
        }
        // Pose() moves the bone, so its rotation is kept first to tell whether there was anything
        // to catch up.
        const glm::quat before = figures[0].bone->GetTransform().LocalRotation();
        figures[0].animation->Pose();
        behind += before != figures[0].bone->GetTransform().LocalRotation() ? 1 : 0;
        EXPECT_EQ(figures[0].bone->GetTransform().LocalRotation(),
                  figures[1].bone->GetTransform().LocalRotation());
    }
    // Of the six reads (frames 4, 9, 14, 19, 24 and 29) at least three must find the bone out of
    // date. Were the far figure posed every frame, the comparisons above would pass without
    // testing the catching up.
    EXPECT_GE(behind, 3) << "the far figure should have been behind when read";
}

TEST_F(FigurePoseRateTest, FiguresThatStartTogetherArePosedInTurn) {
    system->SetViewpoint(*viewpoint);
    std::vector<Figure> wave;
    // There are as many figures as a full round of turns has frames, so turns spread evenly put
    // one pose in each frame, here for two rounds.
    for (int i = 0; i < AnimationSystem::POSE_FRAMES_MOST; ++i) {
        wave.push_back(MakeFigure({float(i), 0, 40}));
    }
    for (int frame = 0; frame < 2 * AnimationSystem::POSE_FRAMES_MOST; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<int> poses = PosesIn(1, wave);
        EXPECT_EQ(std::count(poses.begin(), poses.end(), 1), 1);
    }
}

}  // namespace
}  // namespace ink::test
