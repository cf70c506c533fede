// Cost of the engine's own bookkeeping: a frame over many entities, destroying many at once,
// and event fan-out.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace {

class Empty : public ink::Component {
protected:
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_FrameOverEntities(benchmark::State& state) {
    ink::World world;
    for (int i = 0; i < state.range(0); ++i) {
        world.CreateEntity("E")->AddComponent<Empty>();
    }
    world.Frame(1.0f / 60);
    for (auto _ : state) {
        world.Frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOverEntities)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A scene's worth of entities, each with a component, destroyed in one frame (a single scene
// load does this); only the destroying frame is timed.
void BM_DestroyEntities(benchmark::State& state) {
    ink::World world;
    std::vector<ink::Entity*> entities;
    for (auto _ : state) {
        state.PauseTiming();
        entities.clear();
        for (int i = 0; i < state.range(0); ++i) {
            entities.push_back(world.CreateEntity("E"));
            entities.back()->AddComponent<Empty>();
        }
        world.Frame(1.0f / 60);
        state.ResumeTiming();
        for (ink::Entity* e : entities) {
            world.Destroy(e);
        }
        world.Frame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyEntities)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

struct Handler {
    int hits = 0;
    void On() { ++hits; }
};

void BM_RaiseEvent(benchmark::State& state) {
    std::vector<Handler> handlers(state.range(0));
    ink::Event<> event;
    for (Handler& h : handlers) {
        event.Subscribe(&h, &Handler::On);
    }
    for (auto _ : state) {
        event.Raise();
    }
    benchmark::DoNotOptimize(handlers[0].hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseEvent)->Arg(100);

// Bringing in a crowd: every enemy subscribes to the same event.
void BM_SubscribeEvent(benchmark::State& state) {
    std::vector<Handler> handlers(state.range(0));
    for (auto _ : state) {
        ink::Event<> event;
        for (Handler& h : handlers) {
            event.Subscribe(&h, &Handler::On);
        }
        benchmark::DoNotOptimize(event.HandlerCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubscribeEvent)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
