// The take-over's faster clock: raised for the coast, put back after it or when it is cut short,
// and never put back over a time scale someone else set.
#include "LevelEnd/Sniper/SniperTakeOver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

constexpr double kTakeOverFrame = 0.1; // 0.4 s of game time at the raised clock

class SniperTakeOverClock : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::ActivationBatch batch(world);
        host = &engine::GameObject::create("Sniper").transform();
    }
    engine::World world;
    engine::Component* host = nullptr;
    SniperTakeOver takeOver;
};

TEST_F(SniperTakeOverClock, TheCoastRunsOnTheRaisedClockForASecondAndAHalfThenTheClockIsNormal) {
    host->startRoutine(takeOver.Run(4.0f));
    EXPECT_EQ(engine::Time::timeScale(), 4.0f);
    for (int frame = 0; frame < 3; ++frame) world.frame(kTakeOverFrame); // 1.2 s
    EXPECT_EQ(engine::Time::timeScale(), 4.0f);
    world.frame(kTakeOverFrame);
    world.frame(kTakeOverFrame);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Someone else slows the clock later: the sniper going away leaves it so.
    engine::Time::setTimeScale(0.5f);
    takeOver.RestoreTimeScale();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(SniperTakeOverClock, ACoastCutShortPutsTheClockBackOnceAndANeverStartedOneLeavesItAlone) {
    engine::Time::setTimeScale(0.5f);
    takeOver.RestoreTimeScale();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "no take-over ran";

    host->startRoutine(takeOver.Run(4.0f));
    world.frame(kTakeOverFrame);
    host->gameObject().setActive(false); // the scene goes mid-coast; its routines stop
    takeOver.RestoreTimeScale();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    engine::Time::setTimeScale(0.5f);
    takeOver.RestoreTimeScale();
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "put back once only";
}

} // namespace
