// Animation sampling cost: one AnimationSystem step over a crowd of rigs playing content clips
// (the game's clips from content/Clips), as a survival wave puts on screen. Each stick figure
// carries the two clip components the player and the ranged enemies use (legs and upper body).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/RigBone.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/enemies/SpiderRig.h"
#include "game/stickman/StickFigureRig.h"

namespace {

// A clip that fails to load is logged and its empty reference returned; the caller gets no other
// sign of it.
ink::AnimationClipRef Clip(const std::string& path) {
    ink::ContentError error;
    ink::AnimationClipRef clip = ink::AnimationClip::Load(path, error);
    if (!clip) {
        ink::Log::Error(error.Text());
    }
    return clip;
}

// The clips are added before Play, which picks one by its short name: the callers add
// "Stickman/Run" and play "Run".
void AddAnimation(ink::Entity& rig, const std::vector<std::string>& bones,
                  const std::vector<std::string>& clips, const std::string& play, float offset) {
    auto* animation = rig.AddComponent<ink::ClipAnimation>();
    animation->SetBones(bones);
    for (const std::string& path : clips) {
        animation->AddClip(Clip(path));
    }
    animation->Play(play);
    (*animation)[play].time = offset;  // out of step, as a crowd is
}

struct Crowd {
    ink::World world;
    ink::AnimationSystem* system = nullptr;

    Crowd(int stickFigures, int spiders) {
        ink::RegisterAnimTypes(ink::TypeRegistry::Instance());
        system = &world.AddSystem(std::make_unique<ink::AnimationSystem>());
        for (int i = 0; i < stickFigures; ++i) {
            ink::Entity* rig = world.CreateEntity("Stickman" + std::to_string(i));
            rig->AddComponent<StickFigureRig>();
            const float offset = 0.013f * float(i);
            AddAnimation(*rig, StickFigureRig::LegBones(), {"Stickman/Run", "Stickman/Idle"}, "Run",
                         offset);
            AddAnimation(*rig, StickFigureRig::UpperBodyBones(),
                         {"Stickman/Run", "Stickman/ShootMachineGun"},
                         i % 2 ? "Run" : "ShootMachineGun", offset);
        }
        for (int i = 0; i < spiders; ++i) {
            ink::Entity* rig = world.CreateEntity("Spider" + std::to_string(i));
            rig->AddComponent<SpiderRig>();
            AddAnimation(*rig, {}, {"Spider/Walk", "Spider/Shoot"}, "Walk", 0.011f * float(i));
        }
        system->Animate(world, 1.0f / 60.0f);  // binds every clip once
    }
};

void BM_AnimateStickFigures(benchmark::State& state) {
    Crowd crowd(int(state.range(0)), 0);
    for (auto _ : state) {
        crowd.system->Animate(crowd.world, 1.0f / 60.0f);
    }
    state.counters["rigs"] = double(state.range(0));
    // The counter multiplies the rigs by the iterations, divides by the time and inverts the
    // result, giving time per rig: 200 rigs in a 400 microsecond step show as 2 microseconds.
    state.counters["per_rig"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
// Each size is four times the last, so per_rig shows whether the cost grows evenly with the crowd.
BENCHMARK(BM_AnimateStickFigures)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_AnimateSpiders(benchmark::State& state) {
    // No stick figures, so the time is the spiders' alone, with one clip component each.
    Crowd crowd(0, int(state.range(0)));
    for (auto _ : state) {
        crowd.system->Animate(crowd.world, 1.0f / 60.0f);
    }
    state.counters["per_rig"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimateSpiders)->Arg(200)->Unit(benchmark::kMicrosecond);

// A mixed survival crowd: 170 stickmen and 30 spiders.
void BM_AnimateMixedCrowd(benchmark::State& state) {
    // That makes 370 clip components: two for each stickman and one for each spider.
    Crowd crowd(170, 30);
    for (auto _ : state) {
        crowd.system->Animate(crowd.world, 1.0f / 60.0f);
    }
}
BENCHMARK(BM_AnimateMixedCrowd)->Unit(benchmark::kMicrosecond);

// A frame of a fighting crowd as the game has it: every figure's root moves (its navigation
// agent), the animation step poses it, and the renderer reads every bone's place. The figures
// stand on rings from 5 to 45 m round the viewpoint; arg 1 has the main camera's viewpoint at
// the middle (far and unseen figures posed less often), arg 0 none (every figure every frame).
void BM_FrameOfAMovingCrowd(benchmark::State& state) {
    constexpr int FIGURES = 800;
    Crowd crowd(FIGURES, 0);
    ink::Entity* viewpoint = crowd.world.CreateEntity("Viewpoint");
    if (state.range(0)) {
        crowd.system->SetViewpoint(*viewpoint);
    }
    std::vector<ink::Entity*> roots;
    std::vector<ink::RigBone*> bones;
    for (ink::Entity* root : crowd.world.Roots()) {
        if (root != viewpoint) {
            roots.push_back(root);
            for (ink::RigBone* bone : root->GetComponentsInChildren<ink::RigBone>()) {
                bones.push_back(bone);
            }
        }
    }
    auto place = [&](size_t i, float step) {
        const float angle = 2.399963f * float(i) + 0.01f * step;  // golden angle: an even spread
        const float radius = 5.0f + 40.0f * float(i % 16) / 15.0f;
        return glm::vec3(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    };
    float step = 0.0f;
    glm::vec3 sum(0.0f);
    for (auto _ : state) {
        step += 1.0f;
        for (size_t i = 0; i < roots.size(); ++i) {
            roots[i]->GetTransform().SetPosition(place(i, step));
        }
        crowd.world.Frame(1.0f / 60.0f);
        for (const ink::RigBone* bone : bones) {
            sum += bone->WorldStart();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["per_figure"] =
        benchmark::Counter(double(FIGURES), benchmark::Counter::kIsIterationInvariantRate |
                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfAMovingCrowd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
