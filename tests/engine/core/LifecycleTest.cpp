#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "tests/engine/core/Probe.h"

namespace ink::test {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::Register(); }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }

    std::vector<std::string> journal;
    World world;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationStartNextFrameBeforeFixedSteps) {
    Entity* e = world.CreateEntity("E");
    AddProbe(*e, journal, "p");
    EXPECT_EQ(Take(), (Lines{"p:Awake", "p:OnEnable"}));

    world.Frame(0.02f);
    EXPECT_EQ(Take(), (Lines{"p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

TEST_F(LifecycleTest, StartSeesWhatTheCreatorSetAfterCreating) {
    Probe* p = AddProbe(*world.CreateEntity("E"), journal, "p");
    p->value = 42;
    world.Frame(FRAME);
    EXPECT_EQ(p->valueSeenAtStart, 42);
}

TEST_F(LifecycleTest, FrameOrderWithSystemsAndDelayedCalls) {
    world.AddSystem(std::make_unique<ProbeSystem>(journal));
    Probe* p = AddProbe(*world.CreateEntity("E"), journal, "p");
    p->Invoke("Ping", 0.01f);
    Take();

    // One 0.02 s frame runs exactly one fixed step.
    world.Frame(0.02f);
    EXPECT_EQ(Take(), (Lines{"sys:BeginFrame", "p:Start", "p:FixedUpdate", "sys:FixedStep",
                             "p:Update", "p:Ping", "sys:Animate", "p:LateUpdate", "sys:Render"}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedScaledTime) {
    Probe* p = AddProbe(*world.CreateEntity("E"), journal, "p");
    (void)p;
    int fixed = 0;
    for (int i = 0; i < 60; ++i) {
        world.Frame(FRAME);
    }
    for (const auto& line : Take()) {
        fixed += line == "p:FixedUpdate";
    }
    EXPECT_EQ(fixed, 50);  // one second of 60 Hz frames holds 50 steps of 0.02 s

    world.SetTimeScale(0.0f);
    world.Frame(FRAME);
    world.Frame(FRAME);
    for (const auto& line : Take()) {
        EXPECT_NE(line, "p:FixedUpdate");
    }
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoMissing) {
    Entity* parent = world.CreateEntity("Parent");
    Entity* child = world.CreateEntity("Child", parent);
    Probe* p = AddProbe(*child, journal, "child");
    Handle<Entity> parentHandle(parent);
    Handle<Entity> childHandle(child);
    Handle<Probe> probeHandle(p);
    world.Frame(FRAME);
    Take();

    world.Destroy(parent);
    EXPECT_TRUE(parentHandle);
    EXPECT_TRUE(probeHandle);
    world.Frame(FRAME);
    // The frame still ran for the doomed child; its teardown came last.
    const Lines lines = Take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "child:OnDisable");
    EXPECT_EQ(lines.back(), "child:OnDestroy");
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(probeHandle.Get(), nullptr);
}

// Destroys come in waves (a crowd of impacts, a ragdoll) and the world packs its list of
// components now and then: whatever survives a wave keeps its frames, whatever goes gets none.
TEST_F(LifecycleTest, DestroyedInWavesTheGoneGetNoFramesAndTheRestKeepThem) {
    std::vector<Entity*> all;
    for (int i = 0; i < 300; ++i) {
        Entity* e = world.CreateEntity("E" + std::to_string(i));
        Entity* child = world.CreateEntity("Child", e);
        AddProbe(*e, journal, "e" + std::to_string(i));
        AddProbe(*child, journal, "c" + std::to_string(i));
        all.push_back(e);
    }
    world.Frame(FRAME);
    const auto updates = [&](const std::vector<std::string>& lines) {
        std::set<std::string> who;
        for (const std::string& line : lines) {
            if (line.ends_with(":Update")) {
                who.insert(line.substr(0, line.find(':')));
            }
        }
        return who;
    };
    // Every third one goes, then every second of the rest, then all but the last.
    std::set<int> alive;
    for (int i = 0; i < 300; ++i) {
        alive.insert(i);
    }
    for (int wave : {3, 2, 1}) {
        int n = 0;
        for (auto it = alive.begin(); it != alive.end();) {
            if (n++ % wave == 0 && alive.size() > 1) {
                world.Destroy(all[size_t(*it)]);
                it = alive.erase(it);
            } else {
                ++it;
            }
        }
        world.Frame(FRAME);
        Take();
        world.Frame(FRAME);
        std::set<std::string> expected;
        for (int i : alive) {
            expected.insert("e" + std::to_string(i));
            expected.insert("c" + std::to_string(i));
        }
        EXPECT_EQ(updates(Take()), expected) << "after the wave of " << wave;
    }
    EXPECT_EQ(world.EntityCount(), 2u);
}

// Components that define only some of the per-frame hooks, beside many that define none: each
// hook reaches exactly the ones that define it, in creation order, through destroys that close
// up the world's lists and components added while a hook runs.
class OnlyUpdate : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void()> during;

protected:
    void Update() override {
        journal->push_back(label + ":Update");
        if (during) {
            std::exchange(during, nullptr)();
        }
    }
};

class OnlyLate : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;

protected:
    void LateUpdate() override { journal->push_back(label + ":LateUpdate"); }
};

class Quiet : public Component {};

OnlyUpdate* AddOnlyUpdate(World& world, std::vector<std::string>& journal,
                          const std::string& label) {
    auto* c = world.CreateEntity(label)->AddComponent<OnlyUpdate>();
    c->journal = &journal;
    c->label = label;
    return c;
}

TEST(WorldHooksTest, EachHookReachesTheComponentsThatDefineItInCreationOrder) {
    World world;
    std::vector<std::string> journal;
    std::vector<Entity*> quiet;
    std::vector<std::string> expected;
    auto addUpdate = [&](const std::string& label) { return AddOnlyUpdate(world, journal, label); };
    auto addLate = [&](const std::string& label) {
        auto* c = world.CreateEntity(label)->AddComponent<OnlyLate>();
        c->journal = &journal;
        c->label = label;
    };
    for (int i = 0; i < 300; ++i) {
        Entity* e = world.CreateEntity("Q" + std::to_string(i));
        e->AddComponent<Quiet>();
        quiet.push_back(e);
        if (i % 50 == 0) {
            addUpdate("u" + std::to_string(i));
            addLate("l" + std::to_string(i));
        }
    }
    world.Frame(FRAME);
    journal.clear();
    // Most of the quiet ones go, which closes up every hook's list.
    for (size_t i = 0; i < quiet.size(); ++i) {
        if (i % 10 != 0) {
            world.Destroy(quiet[i]);
        }
    }
    world.Frame(FRAME);
    journal.clear();
    // Two that define a hook go after the lists were closed up.
    world.Destroy(world.Find("u100"));
    world.Destroy(world.Find("l150"));
    world.Frame(FRAME);
    journal.clear();
    // One added while Update runs gets its first hooks next frame.
    addUpdate("u300")->during = [&] { addUpdate("added"); };
    world.Frame(FRAME);
    world.Frame(FRAME);
    const Lines frame(journal.end() - 12, journal.end());
    EXPECT_EQ(frame, (Lines{"u0:Update", "u50:Update", "u150:Update", "u200:Update", "u250:Update",
                            "u300:Update", "added:Update", "l0:LateUpdate", "l50:LateUpdate",
                            "l100:LateUpdate", "l200:LateUpdate", "l250:LateUpdate"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "added:Update"), 1);
}

// Most components on a hook's list may be switched off (the weapons a figure is not holding):
// the hook skips them, one switched off during the hook included, and reaches each again the
// frame after it is switched on, through lists that close up in between.
TEST(WorldHooksTest, SwitchedOffComponentsAreSkippedUntilSwitchedOnAgain) {
    World world;
    std::vector<std::string> journal;
    auto add = [&](const std::string& label) { return AddOnlyUpdate(world, journal, label); };
    OnlyUpdate* first = add("a");
    OnlyUpdate* off = add("b");
    OnlyUpdate* late = add("c");
    late->SetEnabled(false);  // before its first frame: no Start, no Update yet
    std::vector<Entity*> filler;
    for (int i = 0; i < 200; ++i) {
        filler.push_back(add("f" + std::to_string(i))->GetEntity().Root());
    }
    world.Frame(FRAME);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:Update"), 0);

    first->during = [&] { off->GetEntity().SetActive(false); };
    journal.clear();
    world.Frame(FRAME);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:Update"), 0) << "off during the hook";

    for (Entity* e : filler) {
        world.Destroy(e);  // closes up the lists
    }
    world.Frame(FRAME);
    journal.clear();
    world.Frame(FRAME);
    EXPECT_EQ(journal, (Lines{"a:Update"}));

    off->GetEntity().SetActive(true);
    late->SetEnabled(true);
    journal.clear();
    world.Frame(FRAME);
    EXPECT_EQ(journal, (Lines{"a:Update", "b:Update", "c:Update"}));
}

// What an OnDestroy handler sees while many objects go in one frame: the ones already gone are
// not found, the rest still are, and the world's count and lookups agree afterwards.
class LookAround : public Component {
public:
    std::vector<std::string>* seen = nullptr;

protected:
    void OnDestroy() override {
        seen->push_back(GetEntity().Name() + ":" + std::to_string(GetWorld().Roots().size()) +
                        (GetWorld().Find("Keep") ? "+Keep" : "") +
                        (GetWorld().FindWithTag("Doomed").empty() ? "" : "+Doomed"));
    }
};

TEST(WorldDestroyTest, LookupsDuringAndAfterAMassDestroySkipWhatWent) {
    World world;
    std::vector<std::string> seen;
    std::vector<Handle<Entity>> doomed;
    for (int i = 0; i < 100; ++i) {
        Entity* e = world.CreateEntity("D" + std::to_string(i));
        e->SetTag("Doomed");
        e->AddComponent<LookAround>()->seen = &seen;
        world.CreateEntity("Child", e);
        doomed.emplace_back(e);
    }
    Entity* keep = world.CreateEntity("Keep");
    world.Frame(FRAME);
    for (const Handle<Entity>& e : doomed) {
        world.Destroy(e.Get());
    }
    world.Frame(FRAME);

    ASSERT_EQ(seen.size(), 100u);
    // The first handler runs before any record went, the last when only its own is left; none
    // finds an entity that is being destroyed.
    EXPECT_EQ(seen.front(), "D0:101+Keep");
    EXPECT_EQ(seen.back(), "D99:2+Keep");
    EXPECT_EQ(world.EntityCount(), 1u);
    EXPECT_EQ(world.Roots(), std::vector<Entity*>{keep});
    EXPECT_EQ(world.Find("Child"), nullptr);
    EXPECT_TRUE(world.FindWithTag("Doomed").empty());
    for (const Handle<Entity>& e : doomed) {
        EXPECT_FALSE(e);
    }
    // New objects after the list closed up are found like any other.
    world.CreateEntity("Later");
    EXPECT_EQ(world.EntityCount(), 2u);
    EXPECT_NE(world.Find("Later"), nullptr);
}

// Components join static events in OnEnable and leave in OnDisable; a world that went away
// without telling them would leave those events pointing into freed memory.
TEST(WorldTeardownTest, EveryComponentIsDisabledAndDestroyedWithItsWorld) {
    Probe::Register();
    std::vector<std::string> journal;
    {
        World world;
        Entity* root = world.CreateEntity("Root");
        AddProbe(*root, journal, "root");
        AddProbe(*world.CreateEntity("Child", root), journal, "child");
        Entity* asleep = world.CreateEntity("Asleep");
        asleep->SetActive(false);
        AddProbe(*asleep, journal, "asleep");
        world.Frame(FRAME);
        journal.clear();
    }
    EXPECT_EQ(journal,
              (Lines{"root:OnDisable", "child:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesScaledTime) {
    Entity* e = world.CreateEntity("E");
    Handle<Entity> h(e);
    world.Destroy(e, 0.1f);
    for (int i = 0; i < 5; ++i) {
        world.Frame(FRAME);
    }
    EXPECT_TRUE(h);
    world.SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) {
        world.Frame(FRAME);
    }
    EXPECT_TRUE(h);
    world.SetTimeScale(1.0f);
    world.Frame(FRAME);
    world.Frame(FRAME);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DeactivateAndReactivateRunDisableAndEnableOnly) {
    Entity* root = world.CreateEntity("Root");
    Entity* child = world.CreateEntity("Child", root);
    AddProbe(*child, journal, "c");
    world.Frame(FRAME);
    Take();

    root->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"c:OnDisable"}));
    world.Frame(FRAME);
    EXPECT_TRUE(Take().empty());  // inactive components get no frame callbacks
    root->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c:OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveEntityWakesOnFirstActivation) {
    Entity* e = world.CreateEntity("E");
    e->SetActive(false);
    AddProbe(*e, journal, "p");
    EXPECT_TRUE(Take().empty());
    e->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p:Awake", "p:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsWhenEnabled) {
    Probe* p = AddProbe(*world.CreateEntity("E"), journal, "p");
    p->SetEnabled(false);
    world.Frame(FRAME);
    EXPECT_EQ(Take(), (Lines{"p:Awake", "p:OnEnable", "p:OnDisable"}));
    p->SetEnabled(true);
    world.Frame(0.02f);
    EXPECT_EQ(Take(),
              (Lines{"p:OnEnable", "p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
}

class DelayedCallTest : public LifecycleTest {};

TEST_F(DelayedCallTest, HeldWhileTimeScaleIsZero) {
    Probe* p = AddProbe(*world.CreateEntity("E"), journal, "p");
    p->Invoke("Ping", 0.05f);
    world.SetTimeScale(0.0f);
    for (int i = 0; i < 120; ++i) {
        world.Frame(FRAME);
    }
    EXPECT_TRUE(p->IsInvoking("Ping"));
    world.SetTimeScale(1.0f);
    for (int i = 0; i < 4; ++i) {
        world.Frame(FRAME);
    }
    int pings = 0;
    for (const auto& line : Take()) {
        pings += line == "p:Ping";
    }
    EXPECT_EQ(pings, 1);
    EXPECT_FALSE(p->IsInvoking("Ping"));
}

// A run that begins again (a watched replay) sees a fresh world's clock and fixed-step phase,
// while what was already pending stays as far away as it was.
TEST_F(DelayedCallTest, BeginningAgainRestartsTheClockAndKeepsWhatIsPending) {
    Probe* p = AddProbe(*world.CreateEntity("E"), journal, "p");
    for (int i = 0; i < 37; ++i) {  // 0.617 s: the fixed step's phase is off
        world.Frame(FRAME);
    }
    p->Invoke("Ping", 0.5f);
    world.BeginAgain();
    EXPECT_EQ(world.Time().time, 0.0);
    EXPECT_EQ(world.Time().frameCount, 0);
    Take();
    std::vector<int> fresh;  // fixed steps in each frame of a world that has just started
    {
        std::vector<std::string> lines;  // outlives the world, whose end it hears
        World other;
        AddProbe(*other.CreateEntity("E"), lines, "p");
        for (int i = 0; i < 60; ++i) {
            other.Frame(FRAME);
            fresh.push_back(int(std::count(lines.begin(), lines.end(), "p:FixedUpdate")));
            lines.clear();
        }
    }
    std::vector<int> steps;
    for (int i = 0; i < 60; ++i) {
        world.Frame(FRAME);
        steps.push_back(0);
        for (const auto& line : Take()) {
            steps.back() += line == "p:FixedUpdate";
            if (line == "p:Ping") {
                EXPECT_NEAR(world.Time().time, 0.5, FRAME) << "half a second after it was asked";
                EXPECT_FALSE(p->IsInvoking("Ping"));
            }
        }
    }
    EXPECT_EQ(steps, fresh);
    EXPECT_FALSE(p->IsInvoking("Ping")) << "the call came";
}

// A run's trace goes on through a world begun again (the next match): its seconds start over
// with the clock instead of waiting for it to pass the last match's.
TEST(TraceWriterTest, ItsSecondsStartOverWithAWorldBegunAgain) {
    World world;
    std::ostringstream out;
    TraceWriter writer(out);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Frame(1.0f / 50.0f);
            writer.AfterFrame(world);
        }
    };
    run(125);  // 2.5 s
    world.BeginAgain();
    run(75);
    std::vector<double> times;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        times.push_back(nlohmann::json::parse(line)["time"].get<double>());
    }
    EXPECT_EQ(times, (std::vector<double>{1.0, 2.0, 1.0}));
}

TEST_F(DelayedCallTest, DroppedWhenTheComponentIsDestroyed) {
    Entity* e = world.CreateEntity("E");
    Probe* p = AddProbe(*e, journal, "p");
    p->Invoke("Ping", 0.1f);
    p->InvokeRepeating("Tick", 0.0f, 0.05f);
    world.Frame(FRAME);
    world.Destroy(e);
    world.Frame(FRAME);
    Take();
    for (int i = 0; i < 30; ++i) {
        world.Frame(FRAME);
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(DelayedCallTest, RepeatingCallsKeepTheirPeriod) {
    Probe* p = AddProbe(*world.CreateEntity("E"), journal, "p");
    p->InvokeRepeating("Tick", 0.1f, 0.25f);
    for (int i = 0; i < 60; ++i) {  // one second: due at 0.1, 0.35, 0.6, 0.85
        world.Frame(FRAME);
    }
    int ticks = 0;
    for (const auto& line : Take()) {
        ticks += line == "p:Tick";
    }
    EXPECT_EQ(ticks, 4);
    p->CancelInvoke("Tick");
    world.Frame(0.3f);
    for (const auto& line : Take()) {
        EXPECT_NE(line, "p:Tick");
    }
}

TEST_F(DelayedCallTest, UnknownMethodIsReportedAndNotScheduled) {
    Probe* p = AddProbe(*world.CreateEntity("E"), journal, "p");
    Log::SetQuiet(true);
    p->Invoke("NoSuchMethod", 0.0f);
    Log::SetQuiet(false);
    EXPECT_NE(Log::LastLine().find("NoSuchMethod"), std::string::npos);
    EXPECT_FALSE(p->IsInvoking("NoSuchMethod"));
}

TEST(TimeTest, FrameTimeIsClampedAndScaled) {
    World world;
    world.SetTimeScale(0.5f);
    world.Frame(5.0f);
    EXPECT_FLOAT_EQ(world.Time().unscaledDeltaTime, World::MAX_FRAME_TIME);
    EXPECT_FLOAT_EQ(world.Time().deltaTime, World::MAX_FRAME_TIME * 0.5f);
    EXPECT_NEAR(world.TimeSinceSceneLoad(), World::MAX_FRAME_TIME * 0.5f, 1e-6);
}

TEST(HandleTest, ReadsMissingAfterDestroyAndNeverAliasesANewObject) {
    World world;
    Entity* a = world.CreateEntity("A");
    Handle<Entity> h(a);
    world.Destroy(a);
    world.Frame(FRAME);
    EXPECT_FALSE(h);
    Entity* b = world.CreateEntity("B");  // may reuse the slot
    EXPECT_FALSE(h);
    EXPECT_TRUE(Handle<Entity>(b));
    EXPECT_FALSE(Handle<Entity>());
}

TEST(LookupTest, ChildrenSelfFirstParentsSelfFirstAndFindByName) {
    World world;
    Probe::Register();
    Entity* root = world.CreateEntity("Root");
    Entity* mid = world.CreateEntity("Mid", root);
    Entity* leaf = world.CreateEntity("Leaf", mid);
    Probe* atMid = mid->AddComponent<Probe>();
    Probe* atLeaf = leaf->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), atMid);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), atLeaf);
    EXPECT_EQ(root->Find("Mid/Leaf"), leaf);
    EXPECT_EQ(world.Find("Leaf"), leaf);
    EXPECT_EQ(world.Find("/Root/Mid/Leaf"), leaf);
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), atMid);
    EXPECT_EQ(world.Find("Leaf"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
}

}  // namespace
}  // namespace ink::test
