/*
 * Checks which handlers an event calls, and in what order, as subscriptions are added, repeated,
 * removed and changed from inside a running raise. Most handlers append a line to a log owned by
 * the test, so comparing the whole log proves order and absence as well as presence. The last test
 * counts calls instead, because its subscribers are components that the world destroys between two
 * raises.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace ink::test {
namespace {

// The two handlers that change subscriptions dereference event and pass on other, so a test that
// subscribes them must set both. The plain handlers need only log and name.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;

    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
    void SubscribeOther(int v) {
        log->push_back(name + "subscribes");
        event->Subscribe(other, &Listener::OnValue);
    }
    void UnsubscribeOther(int v) {
        log->push_back(name + "unsubscribes");
        event->Unsubscribe(other, &Listener::OnValue);
    }
};

using Lines = std::vector<std::string>;

TEST(EventTest, HandlersRunInSubscriptionOrderAndDuplicatesRunTwice) {
    Lines log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    Event<int> e;
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (Lines{"a1", "b1", "a1"}));
}

TEST(EventTest, UnsubscribeRemovesOneEntryMatchingObjectAndMethod) {
    Lines log;
    Listener a{&log, "a"};
    Listener b{&log, "b"};
    Event<int> e;
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&a, &Listener::Other);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&a, &Listener::OnValue);

    e.Unsubscribe(&a, &Listener::OnValue);  // the first of the two a/OnValue entries
    e.Unsubscribe(&b, &Listener::Other);    // never subscribed: nothing happens
    e.Raise(2);
    // From a, aother, b, a the first entry went. Had the last one gone instead, a2 would lead this
    // list.
    EXPECT_EQ(log, (Lines{"aother2", "b2", "a2"}));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    Lines log;
    Event<int> e;
    Listener late{&log, "late"};
    Listener adder{&log, "adder", &e, &late};
    e.Subscribe(&adder, &Listener::SubscribeOther);
    e.Raise(1);
    EXPECT_EQ(log, (Lines{"addersubscribes"}));
    log.clear();

    Listener remover{&log, "remover", &e, &late};
    // Without this, the next raise would run adder again and subscribe late a second time.
    e.Unsubscribe(&adder, &Listener::SubscribeOther);
    e.Subscribe(&remover, &Listener::UnsubscribeOther);
    // late is still in the list this raise was started with.
    e.Raise(2);
    EXPECT_EQ(log, (Lines{"late2", "removerunsubscribes"}));
    log.clear();
    e.Raise(3);
    // The remover runs again here, and its Unsubscribe finds no entry left to remove.
    EXPECT_EQ(log, (Lines{"removerunsubscribes"}));
}

// Changes made while a raise is under way must not reach the list it is walking: one later in
// the list that is unsubscribed still runs, and subscribing enough to grow the list adds none.
TEST(EventTest, ARaiseRunsTheListItStartedWithWhateverItsHandlersChange) {
    Lines log;
    Event<int> e;
    Listener last{&log, "last"};
    Listener remover{&log, "remover", &e, &last};
    e.Subscribe(&remover, &Listener::UnsubscribeOther);
    e.Subscribe(&last, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(log, (Lines{"removerunsubscribes", "last1"}));
    log.clear();
    e.Raise(2);
    EXPECT_EQ(log, (Lines{"removerunsubscribes"}));
    log.clear();

    Event<int> grow;
    Listener added{&log, "added"};
    struct Crowd {
        Event<int>* event;
        Listener* added;
        void Bring(int) {
            for (int i = 0; i < 100; ++i) {
                // The same object and method each time: every call adds its own entry, as
                // duplicates are kept.
                event->Subscribe(added, &Listener::OnValue);
            }
        }
    } crowd{&grow, &added};
    grow.Subscribe(&crowd, &Crowd::Bring);
    Listener after{&log, "after"};
    grow.Subscribe(&after, &Listener::OnValue);
    grow.Raise(3);
    EXPECT_EQ(log, (Lines{"after3"}));
    // Crowd's own entry, after's, and the 100 that Bring added during the raise.
    EXPECT_EQ(grow.HandlerCount(), 102u);
    // Left in, Bring would subscribe another 100 on each later raise.
    grow.Unsubscribe(&crowd, &Crowd::Bring);
    log.clear();
    grow.Raise(4);
    EXPECT_EQ(log.size(), 101u);
    // after was subscribed before the raise that brought the crowd, so it stays ahead of the 100
    // added entries.
    EXPECT_EQ(log.front(), "after4");
}

TEST(EventTest, RaisingWithNoHandlerDoesNothing) {
    Event<> e;
    EXPECT_FALSE(e.HasHandlers());
    e.Raise();
    Lines log;
    Listener a{&log, "a"};
    Event<int> emptied;
    emptied.Subscribe(&a, &Listener::OnValue);
    emptied.Unsubscribe(&a, &Listener::OnValue);
    EXPECT_FALSE(emptied.HasHandlers());
    emptied.Raise(1);
    EXPECT_TRUE(log.empty());
}

// A component that never unsubscribes: the event must not call it once it is gone.
class Forgetful : public Component {
public:
    // Points at a counter in the test, which can still be read once the component is gone.
    int* calls = nullptr;
    void OnValue(int) { ++*calls; }
};

TEST(EventTest, AComponentDestroyedWithoutUnsubscribingIsSkipped) {
    World world;
    int calls = 0;
    Event<int> e;
    Entity* kept = world.CreateEntity("Kept");
    Entity* gone = world.CreateEntity("Gone");
    for (Entity* entity : {kept, gone}) {
        auto* c = entity->AddComponent<Forgetful>();
        c->calls = &calls;
        e.Subscribe(c, &Forgetful::OnValue);
    }
    e.Raise(1);
    EXPECT_EQ(calls, 2);
    world.Destroy(gone);
    // Destroy only takes effect at the end of a frame, so without this one the component would
    // still be alive for the second raise.
    world.Frame(0.02f);
    e.Raise(2);
    // Two calls from the first raise and one from the second, by the component on Kept.
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace ink::test
