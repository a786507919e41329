#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

struct Listener : engine::Component {
    std::vector<int>* seen = nullptr;
    int label = 0;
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
    engine::destroyImmediate(second.gameObject());
    seen.clear();
    event.raise(6);
    EXPECT_EQ(seen, (std::vector<int>{106, 306}));
    EXPECT_EQ(event.listenerCount(), 2u);
}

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
    engine::ListenerId second;
    event.add([&] {
        calls.push_back("first");
        event.remove(second);
        event.add([&] { calls.push_back("added"); });
    });
    second = event.add([&] { calls.push_back("second"); });
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"})); // the second "added" joined during this raise
}

TEST(Events, AThrowingListenerIsLoggedAndTheOthersRun) {
    engine::LogCapture capture;
    engine::Event<> event;
    int after = 0;
    event.add([] { throw std::runtime_error("listener broke"); });
    event.add([&] { ++after; });
    event.raise();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "listener broke"));
}

} // namespace
