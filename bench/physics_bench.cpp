// Ray casts and capsule moves in the 100 m chase arena with moving capsules.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ChaseLayout.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// The arena with `count` capsule movers walking in circles of their own.
class Arena {
public:
    explicit Arena(int count) {
        _world.AddSystem(std::make_unique<ink::PhysicsWorld>());
        ink::bench::ChaseLayout::Generate().Build(_world);
        ink::RandomGenerator random(7);
        for (int i = 0; i < count; ++i) {
            ink::Entity* e = _world.CreateEntity("Capsule");
            e->GetTransform().SetPosition(
                {random.Range(-45.0f, 45.0f), 0, random.Range(-45.0f, 45.0f)});
            auto* mover = e->AddComponent<ink::CharacterMover>();
            mover->SetRadius(0.4f);
            mover->SetHeight(1.8f);
            mover->SetCenter({0, 0.9f, 0});
            _movers.push_back(mover);
        }
        Step();
    }

    // Every mover takes a 0.02 s step along its circle, then the world steps.
    void Step() {
        ++_steps;
        for (size_t i = 0; i < _movers.size(); ++i) {
            const float angle = 0.3f * float(_steps) * 0.02f + float(i);
            _movers[i]->Move(glm::vec3(std::cos(angle), -0.05f, std::sin(angle)) * 0.08f);
        }
        _world.Frame(ink::World::FIXED_STEP);
    }

private:
    ink::World _world;
    std::vector<ink::CharacterMover*> _movers;
    int _steps = 0;
};

void BM_RaycastAmongMovingCapsules(benchmark::State& state) {
    Arena arena(50);
    ink::RandomGenerator random(11);
    long hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const glm::vec3 origin(random.Range(-45.0f, 45.0f), random.Range(0.1f, 1.7f),
                                   random.Range(-45.0f, 45.0f));
            const float angle = random.Range(0.0f, 6.2831853f);
            ink::RaycastHit hit;
            hits +=
                ink::Physics::Raycast(origin, {std::cos(angle), 0, std::sin(angle)}, hit, 100.0f);
        }
        state.PauseTiming();
        arena.Step();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["hit_ratio"] = double(hits) / double(state.iterations() * 100);
}
BENCHMARK(BM_RaycastAmongMovingCapsules)->Unit(benchmark::kMicrosecond);

// A whole step: every capsule collides and slides, then the physics world steps.
void BM_MoverStep(benchmark::State& state) {
    Arena arena(int(state.range(0)));
    for (auto _ : state) {
        arena.Step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoverStep)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
