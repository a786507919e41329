// The autoplay's watchdog: a scene that goes on past its bound fails the run, with a message that says
// which level and in what state; every new scene (a reload of the same one too) starts the count again.
#include "app/autoplay/LevelWatchdog.h"

#include "LevelEnd/Monster/Monster.h"
#include "support/FreshGameState.h"
#include "support/GameHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every scene exists and builds nothing.
class EmptyScenes : public engine::SceneSource {
public:
    bool exists(std::string_view) const override { return true; }
    bool build(engine::World&, std::string_view) override { return true; }
};

class Watchdog : public ::testing::Test {
protected:
    static constexpr double kBound = 30.0;
    static constexpr double kFrame = 0.1;

    void SetUp() override {
        gameState.begin("watchdog");
        world.setSceneSource(std::make_shared<EmptyScenes>());
        test_support::createGameManager(world).playCounter = 13;
        ASSERT_TRUE(world.loadSceneNow("VoxelLoader"));
    }
    // Runs `seconds` of frames; false from the frame the watchdog calls the run stuck.
    bool run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            world.frame(kFrame);
            if (!watchdog.observe(world)) return false;
        }
        return true;
    }

    test_support::FreshGameState gameState;
    engine::World world;
    LevelWatchdog watchdog{kBound};
};

TEST_F(Watchdog, AScenePastItsBoundFailsTheRunOnceNamingTheLevelAndItsState) {
    engine::GameObject::create("Monster_Stuck").addComponent<Monster>().SkipFight();
    engine::LogCapture log;
    EXPECT_TRUE(run(kBound - 1));
    EXPECT_TRUE(watchdog.failure().empty());
    EXPECT_FALSE(run(2));
    const std::string& message = watchdog.failure();
    EXPECT_NE(message.find("level 13"), std::string::npos) << message;
    EXPECT_NE(message.find("'VoxelLoader'"), std::string::npos) << message;
    EXPECT_NE(message.find("no runner or fight"), std::string::npos) << message;
    EXPECT_NE(message.find("monster 'Monster_Stuck' collapsed"), std::string::npos) << message;
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(watchdog.observe(world)) << "and the run stays failed";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1) << "said once";
}

TEST_F(Watchdog, EveryNewSceneStartsTheCountAgain) {
    EXPECT_TRUE(run(kBound * 0.8));
    world.loadScene("TransitionSceneCube");
    EXPECT_TRUE(run(kBound * 0.8));
    world.loadScene("TransitionSceneCube"); // the same scene again, as a restart loads it
    EXPECT_TRUE(run(kBound * 0.8));
    EXPECT_TRUE(watchdog.failure().empty());
}

TEST_F(Watchdog, AClockStoppedInALevelStillRunsOutItsBound) {
    engine::Time::setTimeScale(0.0f);
    EXPECT_FALSE(run(kBound + 1));
    EXPECT_NE(watchdog.failure().find("time scale 0"), std::string::npos) << watchdog.failure();
}

} // namespace
