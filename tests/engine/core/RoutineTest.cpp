/*
 * Checks coroutine routines that run on a component: when each kind of wait resumes, and what ends
 * a routine early. A test starts a routine on a Host, which runs it up to its first wait, then
 * steps the world with frame(seconds) and reads what the routine wrote. Results go out through
 * pointers to the test's locals, which outlive the frames stepped. The last tests end routines
 * from inside their own step or wait condition, where the coroutine's frame has to stay alive
 * until that code returns.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Routine;
namespace wait = engine::wait;

class Host : public engine::Component {};

struct WaitCase {
    float timeScale;
    double waitSeconds;
    double frameDelta;
    long expectedFrame; // frame on which the routine resumes; -1 = never within 200 frames
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of WaitCase.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << "scale " << c.timeScale << " wait " << c.waitSeconds << " dt " << c.frameDelta;
}

class SecondsWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(SecondsWait, ResumesOnTheFirstFrameAtOrPastTheDeadline) {
    const WaitCase c = GetParam();
    engine::World world;
    world.clock().timeScale = c.timeScale;
    auto& host = GameObject::create("host").addComponent<Host>();
    world.frame(c.frameDelta); // frame 1: started
    long resumedAt = -1;
    // State comes in as parameters, not captures: a coroutine copies its parameters into its
    // frame, while captures stay in the closure, which is gone at the end of this statement.
    host.startRoutine([](double s, long* out) -> Routine {
        co_await wait::seconds(s);
        *out = engine::Time::frameCount();
    }(c.waitSeconds, &resumedAt));
    // Stops at the first resume; 200 frames without one leave resumedAt at -1.
    for (int i = 0; i < 200 && resumedAt < 0; ++i) world.frame(c.frameDelta);
    EXPECT_EQ(resumedAt, c.expectedFrame);
}

// At scale 4 the routine starts at t = 0.4. A wait of 1.5 is due at 1.9 and one of 1.6 at 2.0;
// frame 5 stands at 2.0 and serves both, since reaching the deadline exactly is enough. A wait of
// 1.61 is due at 2.01 and needs frame 6, at 2.4.
INSTANTIATE_TEST_SUITE_P(Deadlines, SecondsWait,
                         ::testing::Values(
                             // started in frame 1 at t = 0.1; deadline 1.1
                             WaitCase{1.0f, 1.0, 0.1, 11}, WaitCase{1.0f, 0.95, 0.1, 11}, WaitCase{1.0f, 1.05, 0.1, 12},
                             WaitCase{4.0f, 1.5, 0.1, 5}, // 0.4 s of game time per frame
                             WaitCase{4.0f, 1.6, 0.1, 5}, WaitCase{4.0f, 1.61, 0.1, 6},
                             WaitCase{0.0f, 0.5, 0.1, -1}, // frozen time never reaches it
                             WaitCase{1.0f, 0.0, 0.1, 2}));  // zero waits for the next frame

TEST(Routines, RunAtOnceUntilTheFirstWait) {
    engine::World world;
    auto& host = GameObject::create("host").addComponent<Host>();
    int steps = 0;
    host.startRoutine([](int* n) -> Routine {
        ++*n;
        co_await wait::nextFrame();
        ++*n;
    }(&steps));
    // Already 1 before any frame: startRoutine itself runs the body up to the first wait.
    EXPECT_EQ(steps, 1);
    world.frame(0.1);
    EXPECT_EQ(steps, 2);
}

TEST(Routines, StopOnDeactivationAndDestructionButNotOnDisable) {
    struct Case {
        const char* name;
        void (*act)(GameObject&, Host&);
        int ticksInTwoMoreFrames;
    };
    // ticks is 1 after the start and 2 when act runs. Destroy takes effect at the frame's end, so
    // the next frame still ticks once, to 3, and the one after it not at all.
    const Case cases[] = {
        {"disable component", [](GameObject&, Host& h) { h.setEnabled(false); }, 2},
        {"deactivate object", [](GameObject& o, Host&) { o.setActive(false); }, 0},
        {"destroy object", [](GameObject& o, Host&) { engine::destroy(o); }, 1}, // removed at the frame's end
    };
    for (const Case& c : cases) {
        engine::World world;
        GameObject& object = GameObject::create("host");
        auto& host = object.addComponent<Host>();
        int ticks = 0;
        host.startRoutine([](int* n) -> Routine {
            for (;;) {
                ++*n;
                co_await wait::nextFrame();
            }
        }(&ticks));
        world.frame(0.1);
        c.act(object, host);
        const int before = ticks;
        world.frame(0.1);
        world.frame(0.1);
        EXPECT_EQ(ticks - before, c.ticksInTwoMoreFrames) << c.name;
        // Two more ticks mean that the routine survived, so the same number tells whether one
        // routine or none should be left.
        EXPECT_EQ(world.runningRoutineCount(), c.ticksInTwoMoreFrames == 2 ? 1u : 0u) << c.name;
    }
}

TEST(Routines, StartingOnAnInactiveObjectDoesNothing) {
    engine::World world;
    GameObject& object = GameObject::create("host");
    auto& host = object.addComponent<Host>();
    object.setActive(false);
    bool ran = false;
    // Calling the lambda only makes the routine; its body has not begun when the start is turned
    // down, so ran stays false and the handle is empty.
    const auto handle = host.startRoutine([](bool* r) -> Routine {
        *r = true;
        co_return;
    }(&ran));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(ran);
}

TEST(Routines, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    engine::World world;
    auto& host = GameObject::create("host").addComponent<Host>();
    std::vector<std::string> log;
    struct Script {
        static Routine child(std::vector<std::string>* log) {
            log->push_back("child begins");
            co_await wait::seconds(0.2);
            log->push_back("child ends");
        }
        static Routine parent(std::vector<std::string>* log) {
            log->push_back("parent begins");
            co_await child(log);
            log->push_back("parent resumes");
        }
    };
    host.startRoutine(Script::parent(&log));
    // The child begins before any frame too, since awaiting it runs it at once up to its own wait.
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    for (int i = 0; i < 3; ++i) world.frame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

TEST(Routines, AnErrorEndsThatRoutineOnly) {
    engine::World world;
    engine::LogCapture capture;
    auto& host = GameObject::create("host").addComponent<Host>();
    int other = 0;
    host.startRoutine([]() -> Routine {
        co_await wait::nextFrame();
        throw std::runtime_error("routine failed");
    }());
    host.startRoutine([](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await wait::nextFrame();
        }
    }(&other));
    world.frame(0.1);
    world.frame(0.1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "routine failed"));
    // One from the start and one for each of the two frames; the routine that failed beside it no
    // longer counts as running.
    EXPECT_EQ(other, 3);
    EXPECT_EQ(world.runningRoutineCount(), 1u);
}

TEST(Routines, PhysicsStepAndEndOfFrameWaits) {
    engine::World world;
    auto& host = GameObject::create("host").addComponent<Host>();
    std::vector<std::string> order;
    struct Stamp : engine::Component {
        std::vector<std::string>* order = nullptr;
        void onUpdate() override { order->push_back("update"); }
    };
    auto& stamp = GameObject::create("stamp").addComponent<Stamp>();
    // Must be set before the first frame, because onUpdate writes through it.
    stamp.order = &order;
    world.frame(0.01); // both started; no physics step yet (0.01 < 0.02)
    order.clear();
    host.startRoutine([](std::vector<std::string>* o) -> Routine {
        co_await wait::physicsStep();
        o->push_back("physics");
        co_await wait::endOfFrame();
        o->push_back("end of frame");
    }(&order));
    // Brings the total to 0.02 s, so this frame has a physics step; both waits are met within it,
    // one on each side of the update.
    world.frame(0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"physics", "update", "end of frame"}));
}

TEST(Routines, UntilIsCheckedEachFrame) {
    engine::World world;
    auto& host = GameObject::create("host").addComponent<Host>();
    bool flag = false, done = false;
    host.startRoutine([](bool* f, bool* d) -> Routine {
        co_await wait::until([f] { return *f; });
        *d = true;
    }(&flag, &done));
    world.frame(0.1);
    EXPECT_FALSE(done);
    flag = true;
    world.frame(0.1);
    EXPECT_TRUE(done);
}

TEST(Routines, DelayedCallCanBeCancelled) {
    engine::World world;
    auto& host = GameObject::create("host").addComponent<Host>();
    int calls = 0;
    const auto first = host.invokeAfter(0.2, [&] { ++calls; });
    host.invokeAfter(0.2, [&] { calls += 10; });
    host.stopRoutine(first);
    for (int i = 0; i < 4; ++i) world.frame(0.1);
    // 10 shows that the right call was cancelled: 1 would mean the other one was stopped, 11 that
    // neither was.
    EXPECT_EQ(calls, 10);
}

} // namespace

namespace {

// A routine whose second step ends its own routine in one of the ways game code does, then goes on
// to its next wait. Its frame must survive until that step returns (the sanitizer build reads it).
struct StopCase {
    const char* name;
    void (*stop)(GameObject& object, Host& host, engine::RoutineHandle self);
};

struct Journal {
    std::vector<std::string> lines;
    // Filled in when startRoutine returns, by which time the routine has run to its first wait;
    // the routines therefore read it only after that wait.
    engine::RoutineHandle self;
};

Routine stepsUntilStopped(StopCase c, GameObject* object, Host* host, Journal* journal) {
    std::string local = "first";
    journal->lines.push_back(local);
    co_await wait::nextFrame();
    // After this call object and host may be gone, so the step goes on with its own local and the
    // journal, which belongs to the test. Assigning local writes to the coroutine's frame, which
    // must therefore still exist.
    c.stop(*object, *host, journal->self);
    local = "after the stop"; // the step goes on to its next wait
    journal->lines.push_back(local);
    co_await wait::nextFrame();
    journal->lines.push_back("resumed after the stop");
}

Routine nestedStep(StopCase c, GameObject* object, Host* host, Journal* journal) {
    co_await wait::nextFrame();
    // self is the parent's handle, so stopping it has to end this nested routine as well.
    c.stop(*object, *host, journal->self);
    journal->lines.push_back("child after the stop");
    co_await wait::nextFrame();
    journal->lines.push_back("resumed after the stop");
}

Routine parentOfNested(StopCase c, GameObject* object, Host* host, Journal* journal) {
    journal->lines.push_back("parent");
    co_await nestedStep(c, object, host, journal);
    journal->lines.push_back("parent resumed after the stop");
}

const StopCase stopCases[] = {
    {"deactivates its host", [](GameObject& o, Host&, engine::RoutineHandle) { o.setActive(false); }},
    {"destroys its host later", [](GameObject& o, Host&, engine::RoutineHandle) { engine::destroy(o); }},
    {"destroys its host now", [](GameObject& o, Host&, engine::RoutineHandle) { engine::destroyImmediate(o); }},
    {"destroys its component now", [](GameObject&, Host& h, engine::RoutineHandle) { engine::destroyImmediate(h); }},
    {"stops its host's routines", [](GameObject&, Host& h, engine::RoutineHandle) { h.stopAllRoutines(); }},
    {"stops itself", [](GameObject&, Host& h, engine::RoutineHandle self) { h.stopRoutine(self); }},
};

TEST(RoutineStops, AStepThatEndsItsOwnRoutineFinishesTheStepAndNeverResumes) {
    for (const StopCase& c : stopCases) {
        engine::World world;
        GameObject& object = GameObject::create("host");
        Host& host = object.addComponent<Host>();
        Journal journal;
        journal.self = host.startRoutine(stepsUntilStopped(c, &object, &host, &journal));
        // The first frame runs the stopping step; the other three would bring out a routine that
        // was still being resumed.
        for (int i = 0; i < 4; ++i) world.frame(0.1);
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"first", "after the stop"})) << c.name;
        EXPECT_EQ(world.runningRoutineCount(), 0u) << c.name;
    }
}

TEST(RoutineStops, ANestedRoutineThatEndsItsHostsRoutinesTakesItsParentWithIt) {
    for (const StopCase& c : stopCases) {
        engine::World world;
        GameObject& object = GameObject::create("host");
        Host& host = object.addComponent<Host>();
        Journal journal;
        journal.self = host.startRoutine(parentOfNested(c, &object, &host, &journal));
        for (int i = 0; i < 4; ++i) world.frame(0.1);
        // Neither the child's next step nor the parent's line after its co_await may appear, since
        // the whole chain ends together.
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"parent", "child after the stop"})) << c.name;
        EXPECT_EQ(world.runningRoutineCount(), 0u) << c.name;
    }
}

TEST(RoutineStops, AWaitConditionThatDeactivatesItsHostEndsTheRoutine) {
    engine::World world;
    GameObject& object = GameObject::create("host");
    Host& host = object.addComponent<Host>();
    bool resumed = false;
    host.startRoutine([](GameObject* o, bool* r) -> Routine {
        // The condition lives in the frame; it reads its own state after the host went inactive.
        co_await wait::until([o, checks = 0]() mutable {
            o->setActive(false);
            // True on the first check, so the wait itself counts as met; it is the host's
            // deactivation that must keep the routine from going on.
            return ++checks > 0;
        });
        *r = true;
    }(&object, &resumed));
    world.frame(0.1);
    world.frame(0.1);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST(RoutineStops, AThrowingWaitConditionEndsItsRoutineWithAnError) {
    engine::World world;
    engine::LogCapture capture;
    auto& host = GameObject::create("host").addComponent<Host>();
    bool resumed = false;
    host.startRoutine([](bool* r) -> Routine {
        // The return type is spelled out because a body that only throws would be deduced as void,
        // and a condition has to give a bool.
        co_await wait::until([]() -> bool { throw std::runtime_error("condition broke"); });
        *r = true;
    }(&resumed));
    for (int i = 0; i < 3; ++i) world.frame(0.1);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(world.runningRoutineCount(), 0u);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "condition broke"));
}

} // namespace
