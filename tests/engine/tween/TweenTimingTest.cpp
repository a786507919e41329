/*
 * Steps a world by hand with chosen frame lengths and checks where tweens stand after each frame
 * and on which frame their callbacks fire. Time moves by what each frame call passes in, so the
 * expected positions can be worked out on paper. The TweenTest fixture supplies the world and one
 * object; FrameHook and Host add ways to start tweens and routines from inside a frame. Tests with
 * exact values midway use linear easing, while the others look at end states, callback counts or
 * whether a handle is still active.
 */
#include "TweenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using namespace engine;
using tweentest::TweenTest;

// Runs a call from a chosen point of the frame, once.
struct FrameHook : Component {
    // Empty until a test assigns a call, and emptied again once that call has been taken.
    std::function<void()> inUpdate, inLateUpdate;
    void onUpdate() override { runOnce(inUpdate); }
    void onLateUpdate() override { runOnce(inLateUpdate); }
    static void runOnce(std::function<void()>& call) {
        if (!call) return;
        // The call is moved out and the slot cleared before it runs, so a call that fills the slot
        // again is not wiped afterwards, and one that ends up here again does not run twice.
        auto run = std::move(call);
        call = nullptr;
        run();
    }
};

// Adds nothing to Component; it gives tests something to start routines on or to name as a tween's
// target.
struct Host : Component {};

TEST_F(TweenTest, EndsOnTheFrameItsTimeIsReachedAndNotBefore) {
    struct Case {
        float duration;
        double frameSeconds;
        int expectedFrame;
    };
    // The expected frame is the duration divided by the frame length, rounded up: 0.25 / 0.1 = 2.5
    // gives 3. As a double, 0.3f is a hair more than three steps of 0.1, so a strict comparison in
    // double would end that case one frame late.
    const Case cases[] = {{0.3f, 0.1, 3}, {1.0f, 0.02, 50}, {0.5f, 1.0 / 60.0, 30},
                          {0.25f, 0.1, 3}, {2.0f, 1.0 / 30.0, 60}, {0.01f, 0.1, 1}};
    for (const Case& c : cases) {
        Transform& moved = GameObject::create("moved").transform();
        int completions = 0;
        int completedOnFrame = -1;
        int frame = 0;
        // The callback holds references to locals of this loop pass, so the tween has to end
        // within it. The check inside shows that the end value is applied before the callback
        // runs.
        tween::moveX(moved, 4.0f, c.duration).ease(Ease::Linear).onComplete([&] {
            ++completions;
            completedOnFrame = frame;
            EXPECT_FLOAT_EQ(moved.position().x, 4.0f);
        });
        // Five frames past the expected end give a late or repeated completion the chance to show
        // itself.
        while (frame < c.expectedFrame + 5) {
            ++frame;
            world.frame(c.frameSeconds);
            if (frame < c.expectedFrame) {
                EXPECT_LT(moved.position().x, 4.0f) << "duration " << c.duration;
            }
        }
        EXPECT_EQ(completedOnFrame, c.expectedFrame) << "duration " << c.duration << ", frame " << c.frameSeconds;
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(moved.position().x, 4.0f);
    }
}

// Wherever in the frame they are started, a tween and a wait of the same length end together.
TEST_F(TweenTest, ATweenAndAWaitOfTheSameLengthStartedTogetherEndOnTheSameFrame) {
    enum class Where { BetweenFrames, Update, Routine, LateUpdate, TweenCallback };
    const std::pair<const char*, Where> cases[] = {{"between frames", Where::BetweenFrames},
                                                   {"frame call", Where::Update},
                                                   {"routine step", Where::Routine},
                                                   {"late frame call", Where::LateUpdate},
                                                   {"tween callback", Where::TweenCallback}};
    for (const auto& [name, where] : cases) {
        // Made before the objects, because create takes no world argument and they have to belong
        // to the world that is stepped here.
        World caseWorld;
        GameObject& hookObject = GameObject::create("hook");
        auto& hook = hookObject.addComponent<FrameHook>();
        auto& host = hookObject.addComponent<Host>();
        Transform& moved = GameObject::create("moved").transform();
        caseWorld.frame(0.1); // starts the components
        // Both start at -1, so two calls that never ended would compare equal; the check that
        // tweenEnded is above 0 rules that out.
        long tweenEnded = -1, waitEnded = -1;
        const auto startBoth = [&] {
            tween::moveX(moved, 1.0f, 0.5f).onComplete([&] { tweenEnded = Time::frameCount(); });
            // The lambda captures nothing and gets its pointer as a parameter. Captures live in
            // the lambda object, which is gone after this statement, while parameters are copied
            // into the coroutine and last as long as it does.
            host.startRoutine([](long* ended) -> engine::Routine {
                co_await wait::seconds(0.5);
                *ended = Time::frameCount();
            }(&waitEnded));
        };
        switch (where) {
        case Where::BetweenFrames: startBoth(); break;
        case Where::Update: hook.inUpdate = startBoth; break;
        case Where::LateUpdate: hook.inLateUpdate = startBoth; break;
        case Where::Routine:
            host.startRoutine([](std::function<void()> start) -> engine::Routine {
                // Waiting one frame first makes start() run from the routine step of a frame and
                // not from within the startRoutine call.
                co_await wait::nextFrame();
                start();
            }(startBoth));
            break;
        // A helper tween of one frame's length; its completion callback starts the pair from
        // inside the tween update.
        case Where::TweenCallback: tween::moveY(moved, 1.0f, 0.1f).onComplete(startBoth); break;
        }
        // Ten frames are one second, enough for a start that comes a frame or two late plus the
        // half second both run.
        for (int i = 0; i < 10; ++i) caseWorld.frame(0.1);
        EXPECT_GT(tweenEnded, 0) << name;
        EXPECT_EQ(tweenEnded, waitEnded) << name;
    }
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    Transform& unscaled = GameObject::create("unscaled").transform();
    tween::moveX(transform, 1.0f, 1.0f).ease(Ease::Linear);
    tween::moveX(unscaled, 1.0f, 1.0f).ease(Ease::Linear).unscaledTime();
    frames(2);
    // Two frames have brought both tweens to 0.2. The three frozen frames leave the scaled one
    // there and take the unscaled one to 0.5.
    Time::setTimeScale(0.0f);
    frames(3);
    EXPECT_NEAR(transform.position().x, 0.2f, 1e-5f);
    EXPECT_NEAR(unscaled.position().x, 0.5f, 1e-5f);
    // At double speed one 0.1 s frame counts as 0.2 s, so the scaled tween goes from 0.2 to 0.4.
    Time::setTimeScale(2.0f);
    frames(1);
    EXPECT_NEAR(transform.position().x, 0.4f, 1e-5f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    bool started = false;
    tween::moveX(transform, 1.0f, 0.2f).ease(Ease::Linear).delay(0.2f).onStart([&] { started = true; });
    frames(1);
    // The delay ends exactly on the second frame, so the tween starts there from 0.5 with no time
    // left over to move it. One frame later it is halfway from 0.5 to 1, at 0.75; a start value
    // read when the tween was made would have given 0.5 instead.
    transform.setPosition({0.5f, 0, 0}); // moved by someone else while the tween waits
    frames(1);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(transform.position().x, 0.5f);
    frames(1);
    EXPECT_NEAR(transform.position().x, 0.75f, 1e-5f);
}

// A 0.25 s delay with 0.1 s frames ends inside frame 3: a plain delay moves the tween by the 0.05 s
// past it, a delay as a wait by the whole frame, as a routine that waits and then steps would.
TEST_F(TweenTest, ADelayAsAWaitMovesTheTweenByTheWholeFrameThatEndsIt) {
    struct Case {
        bool asWait;
        std::vector<float> expected; // x after each frame, 0 → 1 over 0.4 s
    };
    // A full frame is 0.1 / 0.4 = 0.25 of the way. The plain delay begins with 0.05 / 0.4 = 0.125
    // in frame 3 and needs until frame 7; the delay as a wait begins with 0.25 and is done in
    // frame 6.
    const Case cases[] = {{false, {0, 0, 0.125f, 0.375f, 0.625f, 0.875f, 1, 1}},
                          {true, {0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1}}};
    for (const Case& c : cases) {
        World caseWorld;
        GameObject& object = GameObject::create("moved");
        auto& host = object.addComponent<Host>();
        int completedOnFrame = -1;
        // Declared outside the loop because the completion callback reads it. The loop sets it
        // before stepping, so the callback sees the number of the frame being run.
        int frame = 0;
        tween::moveX(object.transform(), 1.0f, 0.4f)
            .ease(Ease::Linear)
            .delay(0.25f)
            .delayAsWait(c.asWait)
            .onComplete([&] { completedOnFrame = frame; });
        float stepped = 0.0f;
        // A routine written out by hand as the yardstick: after its wait it advances by the whole
        // delta of the frame that ended the wait, and x has to match it from frame 3 on.
        host.startRoutine([](float* value) -> engine::Routine {
            co_await wait::seconds(0.25);
            float t = 0.0f;
            while (t < 1.0f) {
                t += Time::deltaTime() / 0.4f;
                *value = std::min(t, 1.0f);
                co_await wait::nextFrame();
            }
        }(&stepped));
        for (frame = 1; frame <= static_cast<int>(c.expected.size()); ++frame) {
            caseWorld.frame(0.1);
            const float x = object.transform().position().x;
            EXPECT_NEAR(x, c.expected[frame - 1], 1e-5f) << "as wait " << c.asWait << ", frame " << frame;
            if (c.asWait && frame >= 3) {
                EXPECT_NEAR(x, stepped, 1e-5f) << "frame " << frame;
            }
        }
        EXPECT_EQ(completedOnFrame, c.asWait ? 6 : 7);
    }
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        std::vector<float> expected; // x after each 0.1 s frame: three loops of 0.4 s, 0 → 1
    };
    // With Restart, frames 4 and 8 show 0 and not 1, because the next loop has already begun when
    // the frame is over; the last loop has no successor and stays at 1. Yoyo ends at 1 because
    // three is odd. Incremental starts each loop where the one before ended, so it reaches 3.
    const Case cases[] = {
        {LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1}},
        {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}},
        {LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.25f, 2.5f, 2.75f, 3}},
    };
    for (const Case& c : cases) {
        Transform& moved = GameObject::create("looped").transform();
        int steps = 0;
        int completions = 0;
        std::vector<float> stepEnds;
        Tween looped = tween::moveX(moved, 1.0f, 0.4f)
                           .ease(Ease::Linear)
                           .loops(3, c.type)
                           .onStepComplete([&] {
                               ++steps;
                               // Reads the position from inside the callback, since after the
                               // frame a restarting loop is already back at 0.
                               stepEnds.push_back(moved.position().x);
                           })
                           .onComplete([&] { ++completions; });
        for (std::size_t frame = 0; frame < c.expected.size(); ++frame) {
            world.frame(0.1);
            EXPECT_NEAR(moved.position().x, c.expected[frame], 1e-4f)
                << "loop type " << static_cast<int>(c.type) << ", frame " << frame + 1;
        }
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(looped.isActive());
        ASSERT_EQ(stepEnds.size(), 3u);
        // Each loop's end state is applied before its step callback, even when the next loop starts at once.
        EXPECT_NEAR(stepEnds[0], 1.0f, 1e-4f);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    bool completed = false;
    Tween endless = tween::localMoveX(transform, 1.0f, 0.3f).loops(-1, LoopType::Yoyo).onComplete([&] {
        completed = true;
    });
    frames(100);
    EXPECT_TRUE(endless.isPlaying());
    EXPECT_FALSE(completed);
    // A hundred frames are 10 s, and 10 / 0.3 is a little over 33 loops. The count of -1 is what
    // makes the tween endless.
    EXPECT_GE(endless.completedLoops(), 33);
}

TEST_F(TweenTest, RelativeTweensAddToTheValueAtTheStart) {
    transform.setPosition({5, 0, 0});
    Transform& bar = GameObject::create("bar").transform();
    bar.setLocalPosition({50, 10, 0});
    tween::move(transform, {1, 2, 3}, 0.2f).relative();
    tween::localMoveX(bar, -200.0f, 0.2f).relative();
    // The targets are offsets here: {5,0,0} plus {1,2,3} gives {6,2,3}, and 50 - 200 gives -150.
    // Moving x alone leaves the bar's y of 10 as it was.
    frames(2);
    tweentest::expectNear(transform.position(), {6, 2, 3});
    tweentest::expectNear(bar.localPosition(), {-150, 10, 0});

    // A relative yoyo comes back to where it started, loop after loop.
    tween::localMoveX(bar, 30.0f, 0.2f).relative().loops(4, LoopType::Yoyo);
    // Eight frames are 0.8 s, four loops of 0.2 s. An even number of yoyo loops ends at the start
    // value, so any drift between loops would show as a difference from -150.
    frames(8);
    tweentest::expectNear(bar.localPosition(), {-150, 10, 0});
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
    int frameCount = 0;
    // With speedBased the last argument is a speed and not a duration: 10 units at 5 per second
    // take 2 s, which is 20 frames of 0.1 s.
    tween::moveX(transform, 10.0f, 5.0f).speedBased().onComplete([&] { frameCount = Time::frameCount(); });
    frames(25);
    EXPECT_EQ(frameCount, 20);
}

TEST_F(TweenTest, KillLeavesTheValueWhereItStoppedUnlessAskedToComplete) {
    Transform& completed = GameObject::create("completed").transform();
    std::vector<std::string> calls;
    Tween stopped = tween::moveX(transform, 1.0f, 1.0f)
                        .ease(Ease::Linear)
                        .onComplete([&] { calls.push_back("stopped complete"); })
                        .onKill([&] { calls.push_back("stopped kill"); });
    Tween finished = tween::moveX(completed, 1.0f, 1.0f)
                         .onComplete([&] { calls.push_back("finished complete"); })
                         .onKill([&] { calls.push_back("finished kill"); });
    frames(3);
    // A plain kill leaves x at the 0.3 reached after three frames and fires the kill callback
    // without the completion one. The kill(true) below first jumps to the end value, then fires
    // completion and kill in that order.
    tween::kill(stopped);
    finished.kill(true);
    frames(3);
    EXPECT_NEAR(transform.position().x, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(completed.position().x, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"stopped kill", "finished complete", "finished kill"}));
    EXPECT_FALSE(stopped.isActive());
    // A finished tween still reports through its handle that it completed, although it is no
    // longer active.
    EXPECT_TRUE(finished.isComplete());
}

TEST_F(TweenTest, CompletionNeverFiresTwice) {
    struct Case {
        const char* name;
        // Called before each of the five later frames, so it also meets tweens that have ended in
        // the meantime; calls on those must not fire completion again.
        std::function<void(Tween&)> whileRunning; // each frame, from the 2nd
        std::function<void(Tween&)> inOnComplete;
        std::function<void(Tween&)> afterEnd;
    };
    const auto nothing = [](Tween&) {};
    const Case cases[] = {
        {"complete after the end", nothing, nothing, [](Tween& t) { t.complete(); t.kill(true); }},
        {"kill with completion from its own callback", nothing, [](Tween& t) { t.kill(true); }, nothing},
        {"complete from its own callback", nothing, [](Tween& t) { t.complete(); }, nothing},
        {"complete twice while running", [](Tween& t) { t.complete(); t.complete(); }, nothing, nothing},
        {"kill all with completion twice", [](Tween&) { tween::killAll(true); tween::killAll(true); }, nothing,
         nothing},
    };
    for (const Case& c : cases) {
        int completions = 0;
        Tween t;
        // Assigned in a second step because the callback refers to t. It first runs in a later
        // frame or from an explicit call, when the handle is already in place.
        t = tween::moveX(GameObject::create("once").transform(), 1.0f, 0.3f).onComplete([&] {
            ++completions;
            c.inOnComplete(t);
        });
        frames(1);
        for (int i = 0; i < 5; ++i) {
            c.whileRunning(t);
            frames(1);
        }
        c.afterEnd(t);
        frames(2);
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_FALSE(t.isActive()) << c.name;
    }
}

TEST_F(TweenTest, RewindByIdReturnsStartedTweensToTheirStartAndKillByIdStopsOnlyThatId) {
    Transform& other = GameObject::create("other").transform();
    Transform& fresh = GameObject::create("fresh").transform();
    Tween punched = tween::scale(transform, 2.0f, 1.0f).id(1);
    Tween moved = tween::moveX(other, 5.0f, 1.0f).id(2);
    frames(3);

    Tween waiting = tween::scale(fresh, 3.0f, 1.0f).id(1); // not started yet
    // Counts the waiting tween too, although it has no progress to undo. Afterwards the started
    // tween is paused at its start, while the waiting one is free to begin, as the growing scale
    // of its object shows two frames later.
    EXPECT_EQ(tween::rewindById(1), 2);
    tweentest::expectNear(transform.localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(punched.isActive());
    EXPECT_FALSE(punched.isPlaying());
    frames(2);
    tweentest::expectNear(transform.localScale(), glm::vec3(1.0f));
    EXPECT_GT(fresh.localScale().x, 1.0f);

    const float otherX = other.position().x;
    // The paused tween and the running one both count as killed; the tween with id 2 moves on
    // undisturbed.
    EXPECT_EQ(tween::killById(1), 2);
    EXPECT_FALSE(waiting.isActive());
    EXPECT_TRUE(moved.isPlaying());
    frames(1);
    EXPECT_GT(other.position().x, otherX);

    punched.play(); // killed: does nothing
    EXPECT_FALSE(punched.isActive());
}

TEST_F(TweenTest, ARewoundTweenNoHandleCanReachIsReleased) {
    // The way a punch button repeats: rewind the last punch, start a new one.
    for (int i = 0; i < 200; ++i) {
        tween::rewindById(1);
        // The returned handle is dropped, so after a rewind nobody could play this tween again. If
        // such tweens were kept in a paused state, the 200 rounds would leave a pile of them
        // behind instead of the one counted below.
        tween::punchScale(transform, glm::vec3(0.2f), 0.5f).id(1);
        frames(1);
    }
    EXPECT_EQ(tween::runningCount(), 1);
    // Returns 1 because the tween is still rewound, to a scale of 1, before it is released;
    // nothing is left running after that.
    EXPECT_EQ(tween::rewindById(1), 1);
    EXPECT_EQ(tween::runningCount(), 0);
    tweentest::expectNear(transform.localScale(), glm::vec3(1.0f));

    // A released tween no longer answers to its id: the object has moved on.
    transform.setLocalScale(glm::vec3(2.0f));
    Transform& other = GameObject::create("other").transform();
    tween::punchScale(other, glm::vec3(0.2f), 0.5f).id(1);
    frames(1);
    // Must reach the new punch and nothing older. A leftover tween with the same id would pull the
    // first object from the 2 set by hand back to its old start value of 1.
    tween::rewindById(1);
    tweentest::expectNear(transform.localScale(), glm::vec3(2.0f));

    // One a handle still holds stays, paused at its start, and can play on.
    Tween kept = tween::moveX(other, 1.0f, 1.0f).id(2);
    frames(2);
    tween::rewindById(2);
    EXPECT_TRUE(kept.isActive());
    kept.play();
    frames(1);
    EXPECT_GT(other.position().x, 0.0f);
}

TEST_F(TweenTest, RestartByIdRunsEveryTweenWithTheIdFromItsStartAgain) {
    Transform& second = GameObject::create("second").transform();
    tween::scale(transform, 2.0f, 1.0f).ease(Ease::Linear).loops(-1).id(2);
    frames(3);
    tween::scale(second, 2.0f, 1.0f).ease(Ease::Linear).loops(-1).id(2);
    frames(1);
    // Just before this call the first object stands at 1.4 and the second at 1.1. One frame after
    // the restart both are at 1.1; without it the second would have gone on to 1.2.
    tween::restartById(2);
    frames(1);
    EXPECT_NEAR(transform.localScale().x, 1.1f, 1e-5f);
    EXPECT_NEAR(second.localScale().x, 1.1f, 1e-5f);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenSilently) {
    LogCapture capture;
    GameObject& doomed = GameObject::create("doomed");
    auto& host = doomed.addComponent<Host>();
    float value = 0;
    int callbacks = 0;
    const auto count = [&] { ++callbacks; };
    // Three ways to tie a tween to the doomed object: through its transform, through a component
    // given as target, and through a sequence that targets the object itself. The shared counter
    // shows that neither completion nor kill callbacks fire.
    Tween moving = tween::move(doomed.transform(), {0, 5, 0}, 1.0f).onComplete(count).onKill(count);
    Tween valued =
        tween::to([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).target(host).onComplete(count);
    Sequence sequence = tween::sequence().append(tween::scale(doomed.transform(), 3.0f, 1.0f)).target(doomed);
    frames(2);
    destroy(doomed); // at the end of the next frame
    frames(1);
    // Taken after the frame that destroys the object. The twelve frames that follow exceed the
    // tweens' full second, so a value tween that had survived would have moved on to 10.
    const float valueAtDestroy = value;
    frames(12);
    EXPECT_FALSE(moving.isActive());
    EXPECT_FALSE(valued.isActive());
    EXPECT_FALSE(sequence.isActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_FLOAT_EQ(value, valueAtDestroy);
    EXPECT_EQ(capture.count(LogLevel::Error), 0);
    EXPECT_EQ(capture.count(LogLevel::Warning), 0);
    EXPECT_EQ(tween::runningCount(), 0);
}

TEST_F(TweenTest, DeactivatingTheTargetDoesNotStopItsTween) {
    // Switched off before the tween is made, so the tween has to start as well as finish on an
    // inactive object.
    object.setActive(false);
    Tween moving = tween::moveX(transform, 1.0f, 0.3f);
    frames(3);
    EXPECT_FLOAT_EQ(transform.position().x, 1.0f);
    EXPECT_TRUE(moving.isComplete());
}

TEST_F(TweenTest, KillAllAndKillByTarget) {
    Transform& child = GameObject::create("child").transform();
    Transform& bystander = GameObject::create("bystander").transform();
    Tween ofTransform = tween::moveX(transform, 1.0f, 1.0f);
    float fov = 30;
    // A value tween moves no transform, so target() is what lets isTweening and killTweensOf find
    // it through the object.
    Tween ofObject = tween::to([&] { return fov; }, [&](float v) { fov = v; }, 60.0f, 1.0f).target(object);
    Tween ofBystander = tween::moveX(bystander, 1.0f, 1.0f);
    Tween ofChild = tween::moveX(child, 1.0f, 1.0f);
    frames(1);
    EXPECT_TRUE(tween::isTweening(object));
    EXPECT_EQ(tween::killTweensOf(object), 2); // its transform's tween and the one targeting it
    EXPECT_EQ(tween::killTweensOf(child), 1);
    EXPECT_TRUE(ofBystander.isActive());
    EXPECT_FALSE(tween::isTweening(object));

    const float stoppedAt = bystander.position().x;
    // The bystander's tween is the last one left, hence 1. Without the completion argument its
    // value stays where it was.
    EXPECT_EQ(tween::killAll(), 1);
    frames(2);
    EXPECT_FLOAT_EQ(bystander.position().x, stoppedAt);
    EXPECT_EQ(tween::runningCount(), 0);
    EXPECT_FALSE(ofTransform.isActive() || ofObject.isActive() || ofChild.isActive());
}

TEST_F(TweenTest, PausePlayAndGoTo) {
    Tween t = tween::moveX(transform, 1.0f, 1.0f).ease(Ease::Linear);
    frames(2);
    t.pause();
    frames(2);
    EXPECT_NEAR(transform.position().x, 0.2f, 1e-5f);
    t.play();
    frames(1);
    EXPECT_NEAR(transform.position().x, 0.3f, 1e-5f);

    // Jumps at once, without waiting for a frame, and leaves the tween paused.
    t.goTo(0.8f);
    EXPECT_NEAR(transform.position().x, 0.8f, 1e-5f);
    EXPECT_FALSE(t.isPlaying());
    // The second argument makes the tween play on after the jump, so the next frame adds 0.1 to
    // 0.5.
    t.goTo(0.5f, true);
    frames(1);
    EXPECT_NEAR(transform.position().x, 0.6f, 1e-5f);
    // Going to the very end finishes the tween on the spot, and its handle is inactive without
    // another frame being run.
    t.goTo(1.0f);
    EXPECT_FALSE(t.isActive());
    EXPECT_TRUE(t.isComplete());
}

TEST_F(TweenTest, HandlesOfEndedTweensDoNothing) {
    Tween empty;
    empty.kill();
    empty.complete();
    // Setters on an empty handle still return something to chain on, so code that sets up a tween
    // needs no check in between.
    empty.ease(Ease::Linear).loops(3).onComplete([] {});
    EXPECT_FALSE(empty.isActive());

    Tween t = tween::moveX(transform, 1.0f, 0.1f);
    frames(1);
    // The tween ended in the frame before. If any of these three calls still reached it, x would
    // be pulled away from 1.
    t.restart();
    t.rewind();
    t.goTo(0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(transform.position().x, 1.0f);
}

// Takes the handle by value, so the coroutine owns a copy for as long as it waits. The pointer is
// not protected that way: what it points to has to outlive the routine.
engine::Routine awaitTween(Tween t, long* resumedOnFrame) {
    co_await tween::waitForCompletion(t);
    *resumedOnFrame = Time::frameCount();
}

TEST_F(TweenTest, ARoutineCanWaitForATweensEnd) {
    auto& host = object.addComponent<Host>();
    long resumedOnFrame = 0;
    Tween t = tween::moveX(transform, 1.0f, 0.3f);
    host.startRoutine(awaitTween(t, &resumedOnFrame));
    frames(5);
    EXPECT_EQ(resumedOnFrame, 4); // ended in frame 3's tween update; routines run before it
}

TEST_F(TweenTest, AnErrorEndsOnlyTheCallOrTweenItHappensIn) {
    LogCapture capture;
    Transform& other = GameObject::create("other").transform();
    bool otherCompleted = false;
    // The linear value passes 0.5 by the sixth frame at the latest, so the throw falls within the
    // eight frames run below. It ends this tween and is logged.
    Tween failing = tween::to([] { return 0.0f; }, [](float v) {
        if (v > 0.5f) throw std::runtime_error("setter failed");
    }, 1.0f, 1.0f).ease(Ease::Linear);
    tween::moveX(transform, 1.0f, 0.2f).onComplete([] { throw std::runtime_error("callback failed"); });
    // Due on the same frame as the tween whose callback throws and created after it, so its
    // completion shows that the update went on past the error.
    tween::moveX(other, 1.0f, 0.2f).onComplete([&] { otherCompleted = true; });
    frames(8);
    EXPECT_TRUE(capture.contains(LogLevel::Error, "setter failed"));
    EXPECT_TRUE(capture.contains(LogLevel::Error, "callback failed"));
    EXPECT_FALSE(failing.isActive());
    EXPECT_TRUE(otherCompleted);
    EXPECT_FLOAT_EQ(transform.position().x, 1.0f);
}

TEST_F(TweenTest, ValueTweensOfEveryKind) {
    float number = 0;
    glm::vec3 offset{0.0f};
    Color color = Color::red();
    tween::to([&] { return number; }, [&](float v) { number = v; }, 60, 0.2f);
    tween::to([&] { return offset; }, [&](const glm::vec3& v) { offset = v; }, glm::vec3(0, -1, 0), 0.2f);
    tween::to([&] { return color; }, [&](Color c) { color = c; }, Color::green(), 0.2f).ease(Ease::Linear);
    frames(1);
    // Linear easing puts the colour halfway between red and green after one of the two frames. The
    // number and the vector were given no ease, so they are checked at their end values alone.
    EXPECT_NEAR(color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(color.g, 0.5f, 1e-5f);
    frames(1);
    EXPECT_FLOAT_EQ(number, 60.0f);
    tweentest::expectNear(offset, {0, -1, 0});
    EXPECT_EQ(color, Color::green());
}

} // namespace
