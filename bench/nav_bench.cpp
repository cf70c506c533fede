// Navmesh build for the 100 m chase arena with 40 obstacles, and crowd updates.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ChaseLayout.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

// Times nav.Build alone: the world and its obstacles are set up once before the loop, and each
// iteration builds again from that same world.
void BM_BuildArenaNavMesh(benchmark::State& state) {
    ink::World world;
    auto& nav = world.AddSystem(std::make_unique<ink::NavWorld>());
    world.AddSystem(std::make_unique<ink::PhysicsWorld>());
    ink::bench::ChaseLayout::Generate().Build(world);
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.Build(world));
    }
    // Read after the loop, so it describes the last build; a changed count warns that timings
    // compare different meshes.
    state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_BuildArenaNavMesh)->Unit(benchmark::kMillisecond);

// One fixed step of a crowd of agents chasing a point that moves round the middle.
void BM_CrowdUpdate(benchmark::State& state) {
    ink::World world;
    auto& nav = world.AddSystem(std::make_unique<ink::NavWorld>());
    world.AddSystem(std::make_unique<ink::PhysicsWorld>());
    const ink::bench::ChaseLayout layout = ink::bench::ChaseLayout::Generate();
    layout.Build(world);
    nav.Build(world);
    std::vector<ink::NavAgent*> agents;
    // Takes one spawn point per agent, so the layout must offer at least as many as the largest
    // Arg, 200. A spawn's y is the world's z.
    for (int i = 0; i < state.range(0); ++i) {
        ink::Entity* e = world.CreateEntity("Agent");
        e->GetTransform().SetPosition({layout.spawns[i].x, 0, layout.spawns[i].y});
        auto* agent = e->AddComponent<ink::NavAgent>();
        agent->SetSpeed(5.0f);
        agents.push_back(agent);
    }
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Retargets on steps 1, 26, 51 and so on, so the path requests are part of the timed cost.
        // The target circles (0, 0, 10) at radius 10: step 26 gives an angle of 0.156 and a point
        // near (1.55, 0, 0.12).
        if (step % 25 == 1) {
            const float angle = 0.3f * float(step) * 0.02f;
            const glm::vec3 target(10.0f * std::sin(angle), 0, 10.0f - 10.0f * std::cos(angle));
            for (ink::NavAgent* agent : agents) {
                agent->SetDestination(target);
            }
        }
        world.Frame(ink::World::FIXED_STEP);
    }
    // An item is one agent advanced by one step, which makes the rates of the three crowd sizes
    // comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CrowdUpdate)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
