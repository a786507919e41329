/*
 * Checks how events call their listeners: in the order added, without those whose owner is
 * destroyed, and correctly when a listener changes the list, throws or destroys the event's own
 * object during a raise. Listener turns its label and the value into one number, so a single
 * vector shows who heard what and in which order. The last test covers an event that only its
 * owning class can raise, while others register through its sink.
 */
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

struct Listener : engine::Component {
    // Belongs to the test and must be set before the event is raised, because onValue uses it
    // without a null check.
    std::vector<int>* seen = nullptr;
    int label = 0;
    // Label 2 hearing the value 5 records 2 * 100 + 5 = 205.
    void onValue(int value) { seen->push_back(label * 100 + value); }
};

TEST(Events, CallInOrderAndSkipDestroyedOwners) {
    engine::World world;
    engine::Event<int> event;
    std::vector<int> seen;
    auto make = [&](int label) -> Listener& {
        auto& listener = GameObject::create("l").addComponent<Listener>();
        listener.seen = &seen;
        listener.label = label;
        event.add(&listener, &Listener::onValue);
        return listener;
    };
    make(1);
    Listener& second = make(2);
    make(3);
    event.raise(5);
    EXPECT_EQ(seen, (std::vector<int>{105, 205, 305}));
    // The listener was added with its component as owner, so destroying the object is enough;
    // nobody calls remove.
    engine::destroyImmediate(second.gameObject());
    seen.clear();
    event.raise(6);
    EXPECT_EQ(seen, (std::vector<int>{106, 306}));
    EXPECT_EQ(event.listenerCount(), 2u);
}

// The victim is destroyed after the raise has begun but before its turn, so owners have to be
// checked just before each call, not once at the start.
TEST(Events, AListenerThatDestroysAnotherListenersObjectDuringTheRaise) {
    engine::World world;
    engine::Event<> event;
    std::vector<std::string> calls;
    GameObject& victim = GameObject::create("victim");
    auto& victimComponent = victim.addComponent<Listener>();
    event.add([&] {
        calls.push_back("killer");
        engine::destroyImmediate(victim);
    });
    event.add(victimComponent, [&] { calls.push_back("victim"); });
    event.add([&] { calls.push_back("last"); });
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"killer", "last"}));
}

TEST(Events, AddAndRemoveDuringARaiseAreSafe) {
    engine::Event<> event;
    std::vector<std::string> calls;
    // Captured by reference and assigned only after the first listener is added; it holds the real
    // id by the time the raise runs.
    engine::ListenerId second;
    event.add([&] {
        calls.push_back("first");
        event.remove(second);
        event.add([&] { calls.push_back("added"); });
    });
    second = event.add([&] { calls.push_back("second"); });
    event.raise();
    // A listener removed during the raise is skipped, and one added during it has to wait for the
    // next.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // The first listener now removes an id that is already gone, which must have no effect on the
    // others.
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"})); // the second "added" joined during this raise
}

TEST(Events, AThrowingListenerIsLoggedAndTheOthersRun) {
    // Has to exist before the raise so that it catches the logged error.
    engine::LogCapture capture;
    engine::Event<> event;
    int after = 0;
    event.add([] { throw std::runtime_error("listener broke"); });
    event.add([&] { ++after; });
    event.raise();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "listener broke"));
}

// An event that is a member of the object a listener destroys during the raise.
struct Doomed : engine::Component {
    engine::Event<int> changed;
};

// The first listener destroys the event while its raise is still running, yet the second must be
// called. It sits on another object and has label 0, so it records 4.
TEST(Events, AListenerMayDestroyTheObjectTheEventBelongsTo) {
    engine::World world;
    GameObject& object = GameObject::create("doomed");
    Doomed& doomed = object.addComponent<Doomed>();
    auto& bystander = GameObject::create("bystander").addComponent<Listener>();
    std::vector<int> seen;
    bystander.seen = &seen;
    doomed.changed.add([&](int) { engine::destroyImmediate(object); });
    doomed.changed.add(&bystander, &Listener::onValue);
    doomed.changed.raise(4);
    EXPECT_EQ(seen, (std::vector<int>{4}));
}

// Only the owning class raises its static event; others see the sink.
class Launcher {
public:
    // Static, so listeners outlive a single test unless reset() clears them.
    static inline engine::OwnedEvent<Launcher, int> launchedEvent;
    static void launch(int stage) { launchedEvent.raise(stage); }
    static void reset() { launchedEvent.clear(); }
};

// True if either way of raising compiles from outside the class. The first assertion below shows
// that the concept does recognise a plain Event.
template <class E> concept Raisable = requires(E& event) { event.raise(1); } || requires(E& event) { event(1); };
static_assert(Raisable<engine::Event<int>>);
static_assert(!Raisable<engine::OwnedEvent<Launcher, int>>);
static_assert(!Raisable<engine::EventSink<int>>);

TEST(Events, AnOwnedEventIsRaisedByItsOwnerAndHeardThroughItsSink) {
    engine::World world;
    engine::EventSink<int>& sink = Launcher::launchedEvent;
    std::vector<int> seen;
    const engine::ListenerId first = sink.add([&](int stage) { seen.push_back(stage); });
    auto& owned = GameObject::create("listener").addComponent<Listener>();
    owned.seen = &seen;
    owned.label = 1;
    sink.add(&owned, &Listener::onValue);
    Launcher::launch(2);
    // The free lambda records 2 and the owned listener, with label 1, records 102.
    EXPECT_EQ(seen, (std::vector<int>{2, 102}));
    sink.remove(first);
    sink.removeAll(owned);
    EXPECT_EQ(sink.listenerCount(), 0u);
    // Would add -1 if it were still registered after the reset, so the unchanged vector proves
    // that clear() removed it.
    sink.add([&](int) { seen.push_back(-1); });
    Launcher::reset();
    Launcher::launch(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 102}));
}

} // namespace
