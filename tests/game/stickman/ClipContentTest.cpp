/*
 * Checks the animation clips and animator controllers of the content folders, first as data and
 * then as motion. The data tests load each clip and compare its track targets with the bone names
 * the rigs publish, so a renamed bone or a mistyped track fails here. The motion tests play one
 * clip at a time on a fresh rig and measure its bones in world space after each step of the world.
 * Their limits therefore hold for the sampled frames, not for moments between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/RigBone.h"
#include "game/enemies/SpiderRig.h"
#include "game/stickman/StickFigureRig.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace ink::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::vector<RigBone::Layout>& specs) {
    std::set<std::string> out;
    for (const auto& s : specs) {
        out.insert(s.name);
    }
    return out;
}

// What the clips of each folder may animate: the bones of a rig, or the parts of a prop that
// its template is expected to have.
const std::map<std::string, std::set<std::string>>& TargetsByFolder() {
    // Keyed by the first path segment under Clips. A new clip folder needs an entry here, or the
    // load test stops at its first clip.
    static const std::map<std::string, std::set<std::string>> targets = {
        {"Stickman", Names(StickFigureRig::Bones())},
        {"Arms", Names(StickFigureRig::Bones())},  // arm poses held with each weapon
        {"Spider", Names(SpiderRig::Bones())},
        {"Pickup", {"Model"}},
        {"Button", {"Cap"}},
        {"Gate", {"Door"}},
        {"Target", {"."}},
        {"Menu", {".", "Locations"}},  // the main menu panel and its survival card
    };
    return targets;
}

std::vector<std::string> ClipPaths() {
    std::vector<std::string> paths;
    const fs::path root = Resources::Path("Clips");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders come up in the walk too, so only regular .json files count as clips.
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // Clips/Stickman/Run.json becomes "Stickman/Run", the form AnimationClip::Load takes,
            // with forward slashes on every platform.
            paths.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
        }
    }
    // Directory order is unspecified; sorting makes the run and its failure output repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(ClipContentTest, EveryClipLoadsAndNamesOnlyTargetsThatExist) {
    const std::vector<std::string> paths = ClipPaths();
    // With no clips found, the loop below would pass without checking anything.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ContentError error;
        AnimationClipRef clip = AnimationClip::Load(path, error);
        // Fatal, because the tracks are read through clip below. A wrong target is only an EXPECT,
        // so one run lists them all for the clips it reaches.
        ASSERT_TRUE(clip) << error.Text();
        const std::string folder = path.substr(0, path.find('/'));
        // The iterator may be compared with end() of a second call because both calls return the
        // same static map.
        auto allowed = TargetsByFolder().find(folder);
        ASSERT_NE(allowed, TargetsByFolder().end()) << "no known targets for Clips/" << folder;
        for (const auto& track : clip->Tracks()) {
            EXPECT_TRUE(allowed->second.contains(track.target)) << track.target;
        }
    }
}

TEST(ClipContentTest, TheNamedClipsAndControllersExist) {
    for (const char* path :
         {"Stickman/Run", "Stickman/Idle", "Stickman/JumpStart", "Stickman/JumpStop",
          "Stickman/ShootPistol", "Stickman/ShootRifle", "Stickman/ShootMachineGun",
          "Stickman/Attack", "Spider/Walk", "Spider/Idle", "Spider/Shoot", "Pickup/WeaponFloat",
          "Button/Press", "Gate/Open", "Target/Start", "Target/Death", "Menu/PanelMain"}) {
        ContentError error;
        EXPECT_TRUE(AnimationClip::Load(path, error)) << error.Text();
    }
    // States that must be on the first layer of a controller, by controller name. A controller
    // without an entry only has to load.
    const std::map<std::string, std::vector<std::string>> states = {
        {"Pickup", {"WeaponFloat"}},
        {"Button", {"Press"}},
        {"Gate", {"Open"}},
        {"TrainingTarget", {"Start", "Death"}},
        {"MainMenu", {"PanelMain"}}};
    for (const auto& entry : fs::directory_iterator(Resources::Path("Animators"))) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ContentError error;
        AnimatorControllerRef controller = AnimatorController::Load(name, error);
        ASSERT_TRUE(controller) << error.Text();
        auto wanted = states.find(name);
        if (wanted != states.end()) {
            for (const std::string& state : wanted->second) {
                // Find gives an index, so 0 is a valid hit and a negative result means the state
                // is absent.
                EXPECT_GE(controller->Layers()[0].Find(state), 0) << state;
            }
        }
    }
}

// Plays a content clip on a freshly built rig and calls `check` every 1/60 s over one length.
class ClipLookTest : public AnimTest {
protected:
    // The fatal check inside returns from Watch alone; the calling test carries on with whatever
    // its check has gathered. Roots of earlier calls stay in the world, so a check should look
    // only below the root it is handed.
    template <class Rig>
    void Watch(const std::string& path, const std::function<void(Entity&, float)>& check) {
        Entity* root = world.CreateEntity(path);
        // The rig makes its bones as it is added, so the clip's targets are there before it plays.
        root->AddComponent<Rig>();
        auto* animation = root->AddComponent<ClipAnimation>();
        // No fade, so the first sample already shows the clip's own pose and not a blend into it.
        animation->SetFade(0.0f);
        ContentError error;
        AnimationClipRef clip = AnimationClip::Load(path, error);
        ASSERT_TRUE(clip) << error.Text();
        animation->AddClip(clip);
        animation->Play(clip->Name());
        // Rounds down: a clip of 0.51 s gives 30 frames, and the rest of its length is not
        // sampled.
        const int frames = int(clip->Length() * 60.0f);
        for (int i = 0; i < frames; ++i) {
            world.Frame(1.0f / 60.0f);
            // The time passed is that after the step, so it runs from 1/60 up to frames/60 and is
            // never 0.
            check(*root, (i + 1) / 60.0f);
        }
    }

    // Height of the lowest point of the bone's rounded end: an end at y 0.05 with radius 0.05
    // gives 0, just touching the ground. The bone must exist in the rig, as the lookup is used
    // directly.
    static float FootBottom(Entity& root, const std::string& bone) {
        RigBone* b = AnimationTargets::FindTarget(root, bone)->GetComponent<RigBone>();
        return b->WorldEnd().y - b->WorldRadius();
    }
};

TEST_F(ClipLookTest, StickFigureKeepsAFootOnTheGround) {
    for (const char* path : {"Stickman/Idle", "Stickman/Attack", "Stickman/Run"}) {
        SCOPED_TRACE(path);
        // A run has moments with both feet in the air, so its lower foot may rise further than in
        // the standing clips.
        const float flight = std::string(path) == "Stickman/Run" ? 0.07f : 0.01f;
        Watch<StickFigureRig>(path, [&](Entity& root, float t) {
            // Taking the lower foot leaves the other free to swing, while the lower bound still
            // keeps both from sinking.
            const float low =
                std::min(FootBottom(root, "LowerLegL"), FootBottom(root, "LowerLegR"));
            EXPECT_GT(low, -0.01f) << "at " << t;
            EXPECT_LT(low, flight) << "at " << t;
        });
    }
}

TEST_F(ClipLookTest, RunningFeetTakeTurnsInFront) {
    float leftAhead = 0.0f;
    float rightAhead = 0.0f;
    Watch<StickFigureRig>("Stickman/Run", [&](Entity& root, float) {
        const float dz =
            AnimationTargets::FindTarget(root, "LowerLegL")->GetComponent<RigBone>()->WorldEnd().z -
            AnimationTargets::FindTarget(root, "LowerLegR")->GetComponent<RigBone>()->WorldEnd().z;
        // Both maxima start at 0 and only grow. Samples of 0.6 and -0.55 leave 0.6 and 0.55; if
        // one foot never took the lead, its value would stay 0 and fail below.
        leftAhead = std::max(leftAhead, dz);
        rightAhead = std::max(rightAhead, -dz);
    });
    EXPECT_GT(leftAhead, 0.5f);
    EXPECT_GT(rightAhead, 0.5f);
}

TEST_F(ClipLookTest, ShootingClipsAimTheWeaponForward) {
    for (const char* path :
         {"Stickman/ShootPistol", "Stickman/ShootRifle", "Stickman/ShootMachineGun"}) {
        SCOPED_TRACE(path);
        float worst = 1.0f;
        Watch<StickFigureRig>(path, [&](Entity& root, float) {
            const glm::vec3 aim =
                AnimationTargets::FindTarget(root, "WeaponSocket")->GetTransform().Forward();
            // Both vectors have unit length, so the dot product is the cosine of the angle between
            // them. Keeping the smallest one judges the clip by its worst frame.
            worst = std::min(worst, glm::dot(aim, glm::vec3(0, 0, 1)));
        });
        EXPECT_GT(worst, 0.85f);  // within about 30 degrees of straight ahead, kick included
    }
}

TEST_F(ClipLookTest, SpiderStandsOnHalfItsFeetAndLiftsEveryLegWhileWalking) {
    std::map<std::string, float> highest;
    Watch<SpiderRig>("Spider/Walk", [&](Entity& root, float t) {
        int down = 0;
        for (const char* side : {"L", "R"}) {
            for (int i = 1; i <= 4; ++i) {
                const std::string leg = "LowerLeg" + std::string(side) + std::to_string(i);
                const float foot = FootBottom(root, leg);
                EXPECT_GT(foot, -0.03f) << leg << " at " << t;
                // Adds one for a foot below 0.03, so a foot slightly under the ground counts as
                // standing.
                down += foot < 0.03f;
                highest[leg] = std::max(highest[leg], foot);
            }
        }
        EXPECT_GE(down, 4) << "at " << t;
    });
    for (const auto& [leg, height] : highest) {
        // Well above the 0.03 that counts as standing, so a leg that merely trembles does not pass
        // as lifted.
        EXPECT_GT(height, 0.08f) << leg;
    }
}

TEST_F(ClipLookTest, SpiderIdleAndShootKeepTheBackLegsDown) {
    for (const char* path : {"Spider/Idle", "Spider/Shoot"}) {
        SCOPED_TRACE(path);
        Watch<SpiderRig>(path, [&](Entity& root, float t) {
            // Pairs 3 and 4 are the back legs. The front pairs are left out and may move freely in
            // these clips.
            for (const char* leg : {"LowerLegL3", "LowerLegR3", "LowerLegL4", "LowerLegR4"}) {
                EXPECT_NEAR(FootBottom(root, leg), 0.0f, 0.04f) << leg << " at " << t;
            }
        });
    }
}

}  // namespace
}  // namespace ink::test
