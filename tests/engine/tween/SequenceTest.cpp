/*
 * Runs tween sequences frame by frame and checks when their steps start, finish and call back, and
 * where the transforms stand in between. Callbacks made by note() add the frame number and a label
 * to events, so comparing one list checks both timing and order. A frame lasts 0.1 s here, so an
 * event on frame 5 belongs at 0.5 s on the timeline. Later tests cover looping, killing,
 * rewinding, nesting, and what happens when a target or callback owner is destroyed midway.
 */
#include "TweenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using tweentest::TweenTest;

struct SequenceTest : TweenTest {
    std::vector<std::string> events;
    auto note(std::string what) {
        // The frame number is read when the callback runs, not when note() is called. The lambda
        // copies the label but keeps a pointer to the fixture, so it must not run after the test
        // object is gone.
        return [this, what] { events.push_back(std::to_string(Time::frameCount()) + " " + what); };
    }
};

// Timeline: A and B share 0 to 0.2 s, C follows from 0.2 to 0.5 s, and D is placed at 0.1 to 0.3 s
// without moving the others. The callback sits at the end, 0.5 s.
TEST_F(SequenceTest, AppendJoinAndInsertRunToTheFrame) {
    Transform& side = GameObject::create("side").transform();
    tween::sequence()
        .append(tween::moveY(transform, 3.0f, 0.2f).ease(Ease::Linear).onComplete(note("A done")))
        .join(tween::scale(transform, 2.0f, 0.2f).onComplete(note("B done")))
        .append(tween::moveY(transform, 1.0f, 0.3f).ease(Ease::Linear).onStart(note("C start")).onComplete(
            note("C done")))
        .insert(0.1f, tween::moveX(side, 1.0f, 0.2f).onStart(note("D start")).onComplete(note("D done")))
        .appendCallback(note("callback"))
        .onComplete(note("sequence done"));

    frames(3);
    // C started from where A ended, a third of the way to 1.
    EXPECT_NEAR(transform.position().y, 3.0f - 2.0f / 3.0f, 1e-4f);
    frames(3);
    // Events due on one frame must keep timeline order: on frame 2 both A and B finish before C
    // starts, which is why C can take A's end value as its start.
    EXPECT_EQ(events, (std::vector<std::string>{"1 D start", "2 A done", "2 B done", "2 C start", "3 D done",
                                                "5 C done", "5 callback", "5 sequence done"}));
    EXPECT_FLOAT_EQ(transform.position().y, 1.0f);
    EXPECT_FLOAT_EQ(transform.localScale().x, 2.0f);
}

// Each prepend shifts the steps already present. A first spans 0 to 0.2 s, then 0.1 to 0.3 s, then
// 0.2 to 0.4 s, and the callback moves from 0.5 to 0.7 s. The callback inserted at zero is added
// last, so nothing shifts it.
TEST_F(SequenceTest, IntervalsAndPrependShiftWhatFollows) {
    tween::sequence()
        .append(tween::moveX(transform, 1.0f, 0.2f).onComplete(note("A done")))
        .appendInterval(0.3f)
        .appendCallback(note("after the interval"))
        .prepend(tween::moveY(transform, 1.0f, 0.1f).onComplete(note("prepended done")))
        .prependInterval(0.1f)
        .insertCallback(0.0f, note("at zero"));
    frames(8);
    EXPECT_EQ(events, (std::vector<std::string>{"1 at zero", "2 prepended done", "4 A done", "7 after the interval"}));
}

TEST_F(SequenceTest, ARestartingSequencePutsItsStepsBackEachLoop) {
    int passes = 0;
    Sequence sequence = tween::sequence()
                            .append(tween::moveX(transform, 1.0f, 0.2f).ease(Ease::Linear))
                            .append(tween::moveX(transform, 2.0f, 0.2f).ease(Ease::Linear))
                            .appendCallback([&] { ++passes; })
                            .loops(2);
    // Frame 4 ends the first loop and already shows the second loop's start, 0 rather than 2. The
    // last loop has no restart after it, so frame 8 stays at 2.
    const std::vector<float> expected{0.5f, 1.0f, 1.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        world.frame(0.1);
        EXPECT_NEAR(transform.position().x, expected[frame], 1e-4f) << "frame " << frame + 1;
    }
    // The callback sits exactly on the loop boundary and must still run once per loop, although
    // the position has been put back by then.
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(sequence.isActive());
}

TEST_F(SequenceTest, AYoyoSequenceSweepsBackAndForthUntilKilled) {
    transform.setLocalPosition({100, 0, 0});
    Sequence sweep = tween::sequence()
                         .append(tween::localMoveX(transform, -434.0f, 2.0f).relative().ease(Ease::InOutSine))
                         .loops(-1, LoopType::Yoyo);
    // The relative move goes from 100 to 100 - 434 = -334. InOutSine is at one half midway, so
    // each odd second finds 100 - 217 = -117.
    const float expected[] = {-117.0f, -334.0f, -117.0f, 100.0f, -117.0f}; // every second
    for (float x : expected) {
        frames(10);
        EXPECT_NEAR(transform.localPosition().x, x, 1e-2f);
    }
    frames(5);
    const float stoppedAt = transform.localPosition().x;
    // A plain kill leaves the value where it is, here partway through a sweep, and the next five
    // frames must not move it.
    sweep.kill();
    frames(5);
    EXPECT_FLOAT_EQ(transform.localPosition().x, stoppedAt);
    EXPECT_FALSE(sweep.isActive());
}

TEST_F(SequenceTest, AYoyoRunsBackThroughStepsOnTheSameValue) {
    tween::sequence()
        .append(tween::moveX(transform, 1.0f, 0.2f).ease(Ease::Linear))
        .append(tween::moveX(transform, 2.0f, 0.2f).ease(Ease::Linear))
        .loops(2, LoopType::Yoyo);
    // On the way back the second step must return x from 2 to 1 before the first takes it from 1
    // to 0. Both write the same value, so undoing them in the wrong order would make x jump.
    const std::vector<float> expected{0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        world.frame(0.1);
        EXPECT_NEAR(transform.position().x, expected[frame], 1e-4f) << "frame " << frame + 1;
    }
}

TEST_F(SequenceTest, KillWithCompletionRunsEveryRemainingStep) {
    Transform& last = GameObject::create("last").transform();
    Sequence sequence = tween::sequence()
                            .append(tween::moveX(transform, 1.0f, 0.5f))
                            .append(tween::moveX(last, 4.0f, 0.5f).onComplete(note("last done")))
                            .appendCallback(note("callback"));
    frames(2);
    // At 0.2 s the second move has not started, as it is due at 0.5 s. Completing must still start
    // and finish it and then run the callback, all within this call, so both events carry frame 2.
    sequence.kill(true);
    EXPECT_FLOAT_EQ(transform.position().x, 1.0f);
    EXPECT_FLOAT_EQ(last.position().x, 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"2 last done", "2 callback"}));
    EXPECT_TRUE(sequence.isComplete());
}

TEST_F(SequenceTest, RewindPutsEveryStartedStepBack) {
    transform.setPosition({1, 1, 1});
    Sequence sequence = tween::sequence()
                            .append(tween::move(transform, {5, 5, 5}, 0.2f))
                            .append(tween::scale(transform, 3.0f, 0.2f));
    // At 0.3 s the move has finished and the scale is halfway, so the rewind has to undo one
    // finished step and one running step.
    frames(3);
    sequence.rewind();
    tweentest::expectNear(transform.position(), {1, 1, 1});
    tweentest::expectNear(transform.localScale(), glm::vec3(1.0f));
    sequence.restart();
    frames(4);
    tweentest::expectNear(transform.localScale(), glm::vec3(3.0f));
}

TEST_F(SequenceTest, NestedTweensBelongToTheirSequence) {
    LogCapture capture;
    Tween step = tween::moveX(transform, 1.0f, 0.2f).ease(Ease::Linear);
    Tween running = tween::moveY(transform, 1.0f, 1.0f);
    Sequence sequence = tween::sequence().append(step);
    // Once appended, a tween is controlled by its sequence: neither kill() nor pause() on its own
    // handle may take effect, so x still reaches 0.5 after one frame.
    step.kill();
    step.pause();
    frames(1);
    EXPECT_NEAR(transform.position().x, 0.5f, 1e-5f);
    EXPECT_TRUE(step.isActive());

    // A started tween cannot be added, nor can anything once the sequence runs.
    tween::sequence().append(running);
    sequence.append(tween::moveZ(transform, 1.0f, 1.0f));
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "cannot be added to a sequence"));
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "Sequence append ignored"));
    EXPECT_TRUE(running.isPlaying());
    // This brings the sequence to 0.2 s, its full length, because the refused append added
    // nothing. The nested step stops being active together with its sequence.
    frames(1);
    EXPECT_FALSE(sequence.isActive());
    EXPECT_FALSE(step.isActive());
}

TEST_F(SequenceTest, SequencesNestInSequences) {
    Sequence inner = tween::sequence()
                         .append(tween::moveX(transform, 1.0f, 0.2f).onComplete(note("inner first")))
                         .appendCallback(note("inner callback"));
    tween::sequence()
        .appendInterval(0.1f)
        .append(inner)
        .append(tween::moveY(transform, 1.0f, 0.1f).onComplete(note("outer last")));
    frames(5);
    // The inner sequence starts after the 0.1 s interval, so its end at 0.2 s falls on frame 3.
    // The outer move takes one more frame.
    EXPECT_EQ(events, (std::vector<std::string>{"3 inner first", "3 inner callback", "4 outer last"}));
}

TEST_F(SequenceTest, ASequenceEndsSilentlyOnceTheTargetsOfAllItsTweensAreDestroyed) {
    struct Case {
        const char* name;
        bool destroyBoth;
        bool nested; // the tweens sit in a sequence inside the sequence
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"both targets gone", true, false, {}},
        {"both targets gone, nested", true, true, {}},
        {"one target left", false, false, {"6 callback", "6 done", "6 killed"}},
    };
    for (const Case& c : cases) {
        events.clear();
        GameObject& first = GameObject::create("first");
        GameObject& second = GameObject::create("second");
        Sequence steps = tween::sequence()
                             .append(tween::moveX(first.transform(), 1.0f, 0.2f))
                             .append(tween::moveX(second.transform(), 1.0f, 0.2f));
        // Without nesting, outer and steps are the same sequence, so the interval and callbacks
        // below extend it directly.
        Sequence outer = c.nested ? tween::sequence().append(steps) : steps;
        outer.appendInterval(0.2f).appendCallback(note("callback")).onComplete(note("done")).onKill(note("killed"));
        const long startFrame = Time::frameCount();
        // One frame puts the first move in progress while the second has yet to start, so the
        // destroyed targets belong to one running and one waiting step.
        frames(1);
        destroy(first);
        if (c.destroyBoth) destroy(second);
        frames(8);
        std::vector<std::string> relative;
        // The frame count carries on from case to case. The third case starts after 18 frames, so
        // "24 callback" becomes "6 callback".
        for (const std::string& event : events) // frame numbers counted from the start of the case
            relative.push_back(std::to_string(std::stol(event) - startFrame) + event.substr(event.find(' ')));
        // With no target left, even onKill stays silent, and the interval and callback do not keep
        // the sequence going. With one target left, the full 0.6 s still plays out.
        EXPECT_EQ(relative, c.expected) << c.name;
        EXPECT_FALSE(outer.isActive()) << c.name;
    }
}

TEST_F(SequenceTest, ACallbackWithAnOwnerIsSkippedOnceTheOwnerIsDestroyed) {
    struct Counter : Component {
        int calls = 0;
    };
    GameObject& owner = GameObject::create("owner");
    auto& counter = owner.addComponent<Counter>();
    int plainCalls = 0;
    Sequence sequence = tween::sequence()
                            .appendInterval(0.2f)
                            .appendCallback(counter, [&counter] { ++counter.calls; })
                            .insertCallback(0.3f, counter, [&counter] { ++counter.calls; })
                            .appendCallback([&] { ++plainCalls; });
    frames(1);
    // The counter goes at 0.1 s, before either of its callbacks is due. Their lambdas hold a
    // reference to it, so running them later would touch a destroyed object.
    destroyImmediate(counter);
    frames(4);
    EXPECT_EQ(plainCalls, 1);
    EXPECT_TRUE(sequence.isComplete());
}

} // namespace
