/*
 * Runs PunchScale components in a world stepped at 60 frames a second and reads their local x
 * scale, where 1 means at rest. Single punches and looping punches behave as two groups that cut
 * across objects: punching an object that is already punching rewinds the running single punches,
 * and PunchLoop(false) on one component halts the loops of the others too. A punch lasts 0.5 s, or
 * 30 frames, so samples after 3 or 4 frames fall inside it and samples 40 frames later fall past
 * its end.
 */
#include "Project/Tweens/PunchScale.h"

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace {

class Punches : public ::testing::Test {
protected:
    // The fields are set after addComponent and still count, because the component starts with a
    // later world.frame.
    PunchScale& makePunch(const char* name, bool onStart = false) {
        auto& punch = engine::GameObject::create(name).addComponent<PunchScale>();
        punch.punchOnStart = onStart;
        punch.punchVector = glm::vec3(0.2f);
        punch.punchTime = 0.5f;
        punch.vibrato = 6;
        punch.elasticity = 0.5f;
        return punch;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) world.frame(1.0 / 60);
    }
    static float scaleOf(const PunchScale& punch) { return punch.transform().localScale().x; }

    engine::World world;
};

TEST_F(Punches, PunchOnStartBumpsAndSettlesOnTheStartScale) {
    const struct {
        bool onStart;
        bool moves;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        PunchScale& punch = makePunch("Gate", c.onStart);
        frames(4);
        EXPECT_EQ(scaleOf(punch) != 1.0f, c.moves) << c.onStart;
        // 4 + 40 = 44 frames, about 0.73 s, which is well past the 0.5 s punch.
        frames(40);
        EXPECT_FLOAT_EQ(scaleOf(punch), 1.0f);
    }
}

TEST_F(Punches, ASecondPunchPutsEveryRunningPunchBackFirst) {
    PunchScale& gate = makePunch("Gate");
    PunchScale& cube = makePunch("Cube");
    gate.Punch();
    cube.Punch(); // the cube's first punch leaves the gate's running
    frames(3);
    ASSERT_NE(scaleOf(gate), 1.0f);
    ASSERT_NE(scaleOf(cube), 1.0f);

    gate.Punch(); // the gate's second punch resets both before it begins
    EXPECT_FLOAT_EQ(scaleOf(cube), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf(gate), 1.0f);
    frames(3);
    EXPECT_FLOAT_EQ(scaleOf(cube), 1.0f) << "the cube's punch stays stopped";
    EXPECT_NE(scaleOf(gate), 1.0f);
    frames(40);
    EXPECT_FLOAT_EQ(scaleOf(gate), 1.0f);
}

TEST_F(Punches, PunchLoopOffStopsEveryLoopingPunchAtOnce) {
    PunchScale& first = makePunch("ShopButton1");
    PunchScale& second = makePunch("ShopButton2");
    first.PunchLoop(true);
    second.PunchLoop(true);
    frames(50); // past the end of the first loop: still going
    frames(3);
    // Two samples two frames apart have to differ; one sample off 1.0 could also be a loop that
    // had frozen midway.
    const float firstMoving = scaleOf(first);
    frames(2);
    EXPECT_NE(scaleOf(first), firstMoving);
    EXPECT_NE(scaleOf(second), 1.0f);

    second.PunchLoop(false);
    // Stopping a loop leaves the scale where it was instead of rewinding it, so the values read
    // here are what ten more frames must not change.
    const float firstStopped = scaleOf(first);
    const float secondStopped = scaleOf(second);
    frames(10);
    EXPECT_FLOAT_EQ(scaleOf(first), firstStopped);
    EXPECT_FLOAT_EQ(scaleOf(second), secondStopped);
    // A count of 0 means no tween with the shared looping id was left to kill.
    EXPECT_EQ(engine::tween::killById(PunchScale::kLoopingPunchId), 0);
}

TEST_F(Punches, LoopingAndSinglePunchesDoNotTouchEachOther) {
    PunchScale& button = makePunch("ShopButton");
    PunchScale& gate = makePunch("Gate");
    button.PunchLoop(true);
    gate.Punch();
    frames(3);
    // The gate is still punching, so this second call is the one that triggers a rewind.
    gate.Punch(); // rewinds the single punches only
    frames(2);
    EXPECT_NE(scaleOf(button), 1.0f);
    button.PunchLoop(false);
    frames(40);
    EXPECT_FLOAT_EQ(scaleOf(gate), 1.0f);
}

} // namespace
