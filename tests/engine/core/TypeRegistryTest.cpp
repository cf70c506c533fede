/*
 * Registers a small base and derived component in registries local to each test and looks up
 * fields and methods through the derived type's record. Inherited records must be found in either
 * order of registration, and a missing base must be logged. The last test passes such a registry
 * to a World and checks that components get their type record from it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ink::test {
namespace {

class Walker : public Component {
public:
    float speed = 1.0f;
    float height = 1.0f;
    // Counts calls made through the registry: Step adds 1 and Sprint adds 10, so the total tells
    // which of them ran.
    int steps = 0;
    void Step() { ++steps; }
};

class Runner : public Walker {
public:
    float stamina = 1.0f;
    void Sprint() { steps += 10; }
};

void RegisterWalker(TypeRegistry& r) {
    r.Add<Walker>("Walker")
        .Field("speed", &Walker::speed)
        .Field("height", &Walker::height)
        .Method("Step", &Walker::Step);
}

// Inherit names Walker by type, and Walker may not be registered yet when this runs.
void RegisterRunner(TypeRegistry& r) {
    // "height" is registered again: the derived type's own record wins.
    r.Add<Runner>("Runner")
        .Inherit<Walker>()
        .Field("stamina", &Runner::stamina)
        .Field("height", &Runner::stamina)
        .Method("Sprint", &Runner::Sprint);
}

// Gives -1 when the field is missing or has no float getter. The tests store positive values, so
// -1 cannot pass for a real one.
float ReadFloat(const TypeInfo& type, std::string_view field, const Component& c) {
    const FieldInfo* info = type.FindField(field);
    return info && info->getFloat ? info->getFloat(c) : -1.0f;
}

TEST(TypeRegistryTest, ADerivedTypeHasItsBasesFieldsAndMethodsWhicheverIsRegisteredFirst) {
    for (const bool baseFirst : {true, false}) {
        SCOPED_TRACE(baseFirst ? "base first" : "derived first");
        // A registry of its own: nothing here may come from the process-wide one.
        TypeRegistry registry;
        if (baseFirst) {
            RegisterWalker(registry);
            RegisterRunner(registry);
        } else {
            RegisterRunner(registry);
            RegisterWalker(registry);
        }
        // The process-wide registry must not know Runner, or the lookups below could be answered
        // from there.
        EXPECT_EQ(TypeRegistry::Instance().Find("Runner"), nullptr);
        const TypeInfo* runner = registry.Find("Runner");
        ASSERT_NE(runner, nullptr);

        Runner r;
        r.speed = 4.0f;
        r.height = 2.0f;
        r.stamina = 7.0f;
        EXPECT_EQ(ReadFloat(*runner, "speed", r), 4.0f);
        EXPECT_EQ(ReadFloat(*runner, "stamina", r), 7.0f);
        // The object's height is 2 and its stamina 7, so reading 7 shows that Runner's "height"
        // record was used and not Walker's.
        EXPECT_EQ(ReadFloat(*runner, "height", r), 7.0f);
        EXPECT_EQ(runner->FindField("nothing"), nullptr);

        for (const char* method : {"Step", "Sprint"}) {
            const MethodInfo* m = runner->FindMethod(method);
            ASSERT_NE(m, nullptr) << method;
            m->call(r, MethodArg{});
        }
        // One Step and one Sprint: 1 + 10.
        EXPECT_EQ(r.steps, 11);
    }
}

TEST(TypeRegistryTest, ABaseThatWasNeverRegisteredIsReportedNamingBothTypes) {
    TypeRegistry registry;
    RegisterRunner(registry);
    const TypeInfo* runner = registry.Find("Runner");
    ASSERT_NE(runner, nullptr);
    Log::SetQuiet(true);
    // Finding Runner succeeds without its base. Looking up an inherited field is what has to
    // report the gap, and LastLine is read before other code can log over it.
    EXPECT_EQ(runner->FindField("speed"), nullptr);
    Log::SetQuiet(false);
    EXPECT_NE(Log::LastLine().find("Runner"), std::string::npos) << Log::LastLine();
    EXPECT_NE(Log::LastLine().find("Walker"), std::string::npos) << Log::LastLine();
    // Its own fields still read.
    EXPECT_NE(runner->FindField("stamina"), nullptr);
}

TEST(TypeRegistryTest, AWorldGivesItsComponentsTheRecordsOfItsOwnRegistry) {
    TypeRegistry registry;
    RegisterWalker(registry);
    RegisterRunner(registry);
    // The registry is declared before the world, so it outlives the components whose records point
    // into it.
    World world(registry);
    Runner* runner = world.CreateEntity("Runner")->AddComponent<Runner>();
    // Compares addresses: the component must hold this registry's own record, not an equal one
    // from elsewhere.
    ASSERT_EQ(runner->Type(), registry.Find("Runner"));
    EXPECT_NE(runner->Type()->FindMethod("Step"), nullptr);
}

}  // namespace
}  // namespace ink::test
