/*
 * Drives the runner input with simulated fingers and checks when a run starts and how far each
 * drag moves the boat's lateral target. Positions go into the fixture's `feed`, and each stepped
 * frame publishes them before the world advances, so a press or move has no effect until `frames`
 * or `seconds` runs. Most tests wait 2.6 s first, because touches before that wait is over are
 * ignored. The touch that starts the run does not steer; later movement does.
 */
#include "game/Runner/RunnerFixture.h"

#include "engine/core/Log.h"

namespace {

using RunnerInput = RunnerFixture;

TEST_F(RunnerInput, TouchesBeforeTheWaitAreIgnoredAndThePromptShowsAfterIt) {
    addBoat({0, 0, 0}, false);
    InputManager& input = addInput();
    int started = 0;
    InputManager::gameStartedEvent.add(input, [&] { ++started; });

    feed.press(0, {500, 800});
    // With the 0.6 s below this makes 2.6 s, the time `waitUntilReady` uses, so the wait must end
    // between 2.0 s and 2.6 s.
    seconds(2.0);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(prompt->activeSelf());
    feed.release(0);
    seconds(0.6);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_TRUE(input.IsReady());
    EXPECT_EQ(started, 0);
}

TEST_F(RunnerInput, TheFirstTouchStartsTheRunOnceWithoutSteering) {
    PlayerController& player = addBoat({0, 0, 0}, false);
    InputManager& input = addInput();
    int started = 0;
    InputManager::gameStartedEvent.add(input, [&] { ++started; });
    waitUntilReady();

    feed.press(0, {900, 800}); // far right: would be a big drag if it counted as one
    frames(5);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(input.IsStarted());
    EXPECT_FALSE(startScreen->activeSelf());
    EXPECT_TRUE(player.m_AutoMoveForward);
    EXPECT_FLOAT_EQ(player.TargetPosition(), 0.0f);
    EXPECT_FLOAT_EQ(boatX(), 0.0f);

    feed.move(0, {1000, 800}); // later movement of the same finger steers
    frames(1);
    // 100 px of 1000 is a tenth of the screen, times 1.5 gives 0.15, times the full width of 2 × 5
    // gives 1.5 units.
    EXPECT_FLOAT_EQ(player.TargetPosition(), 2 * 5 * 1.5f * 100 / kScreenWidth);
    feed.release(0);
    frames(1);
    feed.press(0, {200, 800});
    frames(2);
    EXPECT_EQ(started, 1);
}

TEST_F(RunnerInput, DragsMoveTheTargetBySensitivityTimesCourseWidthsAndClamp) {
    struct Case {
        float fromX, toX, expectedTarget;
    };
    const Case cases[] = {
        {500, 600, 1.5f},   // a tenth of the screen: 0.15 course widths
        {500, 400, -1.5f},
        {100, 900, 5.0f},   // 12 units asked, clamped to the course edge
        {900, 100, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromX << " -> " << c.toX);
        // Each case needs its own world, because a second boat in the same one would remove its
        // own object.
        engine::World fresh;
        engine::PhysicsWorld::of(fresh);
        PlayerController& player = addBoat({0, 0, 0}, false);
        addInput();
        waitUntilReady();
        feed.press(0, {c.fromX, 800});
        frames(1); // starts the run
        feed.move(0, {c.toX, 800});
        frames(1);
        EXPECT_FLOAT_EQ(player.TargetPosition(), c.expectedTarget);
        // The feed outlives the case's world, so the finger has to be lifted here or it would
        // still be down during the next case's wait.
        feed.release(0);
        frames(1);
    }
}

TEST_F(RunnerInput, ALiftedAndReplacedFingerDoesNotJump) {
    PlayerController& player = addBoat({0, 0, 0}, false);
    addInput();
    waitUntilReady();
    feed.press(0, {500, 800});
    frames(1);
    feed.move(0, {600, 800});
    frames(1);
    const float target = player.TargetPosition();
    // Lifted exactly where it last was, so the release itself adds no drag.
    feed.release(0, {600, 800});
    frames(2);
    EXPECT_FALSE(player.HasInput());
    // 500 px left of the lift. Counted as a drag it would ask for -7.5 units and pull the target
    // from 1.5 to the edge at -5.
    feed.press(0, {100, 800});
    frames(3);
    EXPECT_FLOAT_EQ(player.TargetPosition(), target);
}

TEST_F(RunnerInput, AnotherFingerTakingTheLeadDoesNotJump) {
    PlayerController& player = addBoat({0, 0, 0}, false);
    addInput();
    waitUntilReady();
    feed.press(0, {500, 800});
    feed.press(1, {100, 800});
    frames(1);
    const float target = player.TargetPosition();
    feed.release(0);
    frames(3); // finger 1 is now the first touch, 400 px away from where finger 0 was
    EXPECT_FLOAT_EQ(player.TargetPosition(), target);
    // Finger 1 steers from its own last position: 100 px to the right gives the usual 1.5 units.
    feed.move(1, {200, 800});
    frames(1);
    EXPECT_FLOAT_EQ(player.TargetPosition(), target + 1.5f);
}

TEST_F(RunnerInput, VerticalMovementIsIgnored) {
    PlayerController& player = addBoat({0, 0, 0}, false);
    addInput();
    waitUntilReady();
    feed.press(0, {500, 800});
    frames(1);
    feed.move(0, {500, 1500});
    frames(3);
    EXPECT_FLOAT_EQ(player.TargetPosition(), 0.0f);
}

TEST_F(RunnerInput, AMissingPromptDoesNotKeepTheRunFromStarting) {
    PlayerController& player = addBoat({0, 0, 0}, false);
    InputManager& input = addInput();
    input.start = nullptr;
    // Opened after the input exists, so the warning has to come from the frames that follow.
    engine::LogCapture capture;
    waitUntilReady();
    feed.press(0, {500, 800});
    frames(1);
    EXPECT_TRUE(input.IsStarted());
    EXPECT_TRUE(player.m_AutoMoveForward);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "has no start prompt"));
}

} // namespace
