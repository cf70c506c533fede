/*
 * Checks when trigger callbacks fire, in what order, and what happens when a callback changes the
 * scene. Log attaches a recorder that appends text lines to the fixture's journal, Step runs the
 * physics, and Take returns the lines gathered since the last call and empties the journal. A test
 * therefore compares just the events of the steps between two Take calls, including those that
 * should produce nothing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Entity.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ink::test {
namespace {

using Lines = std::vector<std::string>;

// Writes "Self:Enter:Other" for every trigger callback into a shared journal and runs an
// optional reaction after recording.
class TriggerLog : public Component {
public:
    // Not owned, and must be set before the first callback because Note dereferences it unchecked;
    // TriggerTest::Log does this.
    Lines* journal = nullptr;
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        Note("Enter", other);
        // An empty std::function throws when called, so loggers without a reaction must skip this.
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* what, Collider& other) {
        journal->push_back(GetEntity().Name() + ":" + what + ":" + other.GetEntity().Name());
    }
};

// The helpers are public because the case lambdas in PairsFireOnlyWhenOneSideMoves call
// KinematicBox through a TriggerTest reference, which protected access would reject.
class TriggerTest : public PhysicsFixture {
public:
    TriggerLog* Log(Collider& c) {
        auto* log = c.GetEntity().AddComponent<TriggerLog>();
        log->journal = &journal;
        return log;
    }
    Lines Take() {
        Lines out;
        out.swap(journal);
        return out;
    }
    // A kinematic box body, moved by setting its entity's position.
    BoxCollider* KinematicBox(const std::string& name, const glm::vec3& position,
                              bool trigger = false) {
        BoxCollider* box = Box(name, position, glm::vec3(1), trigger);
        box->GetEntity().AddComponent<Rigidbody>()->SetKinematic(true);
        return box;
    }

    Lines journal;
};

TEST_F(TriggerTest, EnterOnFirstStepStayAfterExitWhenApart) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, glm::vec3(2), true);
    BoxCollider* crate = KinematicBox("Crate", {5, 0, 0});
    Log(*zone);
    Log(*crate);

    Step();
    EXPECT_EQ(Take(), Lines{});

    crate->GetEntity().GetTransform().SetPosition({0.5f, 0, 0});
    Step();
    // The outer parentheses keep the preprocessor from splitting the braced list into extra macro
    // arguments at its comma.
    EXPECT_EQ(Take(), (Lines{"Zone:Enter:Crate", "Crate:Enter:Zone"}));
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone:Stay:Crate", "Crate:Stay:Zone"}));
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone:Stay:Crate", "Crate:Stay:Zone"}));

    crate->GetEntity().GetTransform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone:Exit:Crate", "Crate:Exit:Zone"}));
    Step();
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(TriggerTest, PairsFireOnlyWhenOneSideMoves) {
    // The floor's top is at y = 0 and the zone around y = 1 reaches below it, so the cases that
    // expect silence also show that the static floor does not fire the zone.
    Floor();
    struct Case {
        const char* name;
        std::function<Collider*(TriggerTest&)> makeOther;
        bool otherTrigger;
        bool fires;
    };
    const Case cases[] = {
        {"static collider",
         [](TriggerTest& t) {
             return t.Box("Other", {0, 1, 0});
         },
         false, false},
        {"static trigger",
         [](TriggerTest& t) {
             return t.Box("Other", {0, 1, 0});
         },
         true, false},
        {"kinematic body",
         [](TriggerTest& t) {
             return t.KinematicBox("Other", {0, 1, 0});
         },
         false, true},
        {"kinematic trigger",
         [](TriggerTest& t) {
             return t.KinematicBox("Other", {0, 1, 0}, true);
         },
         true, true},
        {"mover",
         [](TriggerTest& t) {
             return t.Mover("Other", {0, 0.1f, 0});
         },
         false, true},
        {"dynamic body",
         [](TriggerTest& t) {
             BoxCollider* box = t.Box("Other", {0, 1, 0});
             box->GetEntity().AddComponent<Rigidbody>();
             return box;
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* zone = Box("Zone", {0, 1, 0}, glm::vec3(3), true);
        Collider* other = c.makeOther(*this);
        // Applies the row's flag before the first step, whatever the maker chose; this is what
        // turns the plain box of the "static trigger" row into a trigger.
        other->SetTrigger(c.otherTrigger);
        Log(*zone);
        Step();
        const Lines lines = Take();
        EXPECT_EQ(!lines.empty(), c.fires);
        // Calling front() on an empty vector is undefined, so the silent cases must not reach it.
        if (c.fires) {
            EXPECT_EQ(lines.front(), "Zone:Enter:Other");
        }
        // Destruction takes effect at the end of the frame, so a step is needed before the next
        // case builds its own pair. The final Take drops any lines that step wrote, which would
        // otherwise count as the next case firing.
        world.Destroy(&zone->GetEntity());
        world.Destroy(&other->GetEntity());
        Step();
        Take();
    }
}

TEST_F(TriggerTest, IgnoredLayerPairsDoNotFire) {
    // Both boxes share a centre, so the layer rule alone can keep this pair quiet.
    BoxCollider* zone = Box("Zone", {0, 0, 0}, glm::vec3(2), true, 9);
    BoxCollider* crate = KinematicBox("Crate", {0, 0, 0});
    crate->GetEntity().SetLayer(8);
    physics.IgnoreLayerCollision(8, 9);
    Log(*zone);
    Step(2);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(TriggerTest, ATriggerOnABodyIgnoresTheBodysOwnColliders) {
    // A grenade: a solid ball and a larger trigger on one body.
    Entity* grenade = Make("Grenade", {0, 0, 0});
    // Without gravity the dynamic body stays at the origin, where the box added later at x = 0.5
    // lies within the fuse's radius of 1.
    grenade->AddComponent<Rigidbody>()->SetUseGravity(false);
    grenade->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* fuse = grenade->AddComponent<SphereCollider>();
    fuse->SetRadius(1.0f);
    fuse->SetTrigger(true);
    Log(*fuse);
    Step(2);
    EXPECT_EQ(Take(), Lines{});

    Box("Enemy", {0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"Grenade:Enter:Enemy"}));
}

TEST_F(TriggerTest, CallbacksMayDestroyOrDeactivateEitherSide) {
    BoxCollider* zone = Box("Zone", {0, 0, 0}, glm::vec3(2), true);
    KinematicBox("A", {0, 0, 0});
    BoxCollider* b = KinematicBox("B", {0.2f, 0, 0});
    TriggerLog* log = Log(*zone);
    // The name check matters twice: A must be the first one delivered for the expected journal,
    // and B's later Enter must not switch the zone off again.
    log->onEnter = [&](Collider& other) {
        if (other.GetEntity().Name() == "A") {
            world.Destroy(&other.GetEntity());
            zone->GetEntity().SetActive(false);
        }
    };
    Log(*b);
    const int objects = physics.ObjectCount();
    Step();
    // The zone went inactive during its first callback, so nothing else was delivered.
    EXPECT_EQ(Take(), (Lines{"Zone:Enter:A"}));
    // The zone leaves as soon as it is deactivated and A leaves at the end of the frame, so of the
    // three objects B remains.
    EXPECT_EQ(physics.ObjectCount(), objects - 2);
    Step();
    EXPECT_EQ(Take(), Lines{});

    // Reactivation starts the pair afresh: B never left the overlap, yet both sides get Enter
    // rather than Stay. A is gone and gives no line.
    zone->GetEntity().SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone:Enter:B", "B:Enter:Zone"}));
}

}  // namespace
}  // namespace ink::test
