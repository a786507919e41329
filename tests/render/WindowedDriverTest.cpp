/*
 * Runs the windowed driver's real frame loop on SDL's offscreen video driver, so no display is
 * needed. Each frame goes through beginFrame, a world step of the driver's deltaSeconds, and
 * endFrame, in that order. The tests check that a scene is drawn at the window's size, that a quit
 * event ends the loop, and that the touch source's time keeps to the world's clock. Without a GL
 * context they report a missing prerequisite instead.
 */
#include "support/MissingPrerequisite.h"
#include "engine/app/DriverOptions.h"
#include "engine/core/World.h"
#include "engine/platform/RenderDemo.h"
#include "engine/app/WindowedDriver.h"
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>


namespace engine {
namespace {

TEST(WindowedDriver, RunsTheDemoInAWindowAndQuitsOnClose) {
    // Must be set before the driver is built, because SDL reads the variable when its video part
    // starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DriverOptions options;
    options.windowWidth = 180;
    options.windowHeight = 320;
    WindowedDriver driver(options);
    if (!driver.isOpen()) WAKEFIRE_MISSING_PREREQUISITE("no GL context on this machine");
    World world;
    driver.installSystems(world);
    buildRenderDemo(world);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(driver.beginFrame());
        EXPECT_GT(driver.deltaSeconds(), 0.0);
        world.frame(driver.deltaSeconds());
        driver.endFrame();
    }
    RenderSystem& render = *world.system<RenderSystem>();
    EXPECT_GT(render.stats().drawCalls, 5);
    const auto shot = render.renderToImage(1);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, 180);
    EXPECT_EQ(shot->height, 320);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The queued quit event shows up as a false return here, the loop's signal to stop.
    EXPECT_FALSE(driver.beginFrame());
}

// The touch source's time (what the bot and input scripts act on) is the world's: stepped by --dt when
// given, and never ahead of the world when a frame takes longer than the world's longest step.
class WindowedDriverTime : public ::testing::Test {
protected:
    // Returns early when no window opened, leaving the world without systems, so a test checks
    // isOpen before it runs a frame.
    void open(double fixedDelta) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DriverOptions options;
        options.windowWidth = 90;
        options.windowHeight = 160;
        options.fixedDelta = fixedDelta;
        driver = std::make_unique<WindowedDriver>(options);
        if (!driver->isOpen()) return;
        driver->installSystems(world);
        buildRenderDemo(world);
        driver->setTouchSource([this](double time, TouchFeed&) { touchTime = time; });
    }
    // One frame after `wallPause` of doing nothing; the world's clock moves by the driver's step.
    void frame(std::chrono::milliseconds wallPause = std::chrono::milliseconds(0)) {
        std::this_thread::sleep_for(wallPause);
        ASSERT_TRUE(driver->beginFrame());
        world.frame(driver->deltaSeconds());
        driver->endFrame();
    }

    std::unique_ptr<WindowedDriver> driver; // outlives the world, whose renderer draws into its window
    World world;
    double touchTime = 0;
};

TEST_F(WindowedDriverTime, AFixedStepIsEveryFramesStepWhateverTheWallClockDoes) {
    open(0.05);
    if (!driver->isOpen()) WAKEFIRE_MISSING_PREREQUISITE("no GL context on this machine");
    for (int i = 1; i <= 3; ++i) {
        // The second frame sleeps 120 ms, more than twice the fixed step, yet touch time must read
        // 0.10 after it. The wrapper stops the test if an ASSERT inside the helper failed.
        ASSERT_NO_FATAL_FAILURE(frame(std::chrono::milliseconds(i == 2 ? 120 : 0)));
        EXPECT_DOUBLE_EQ(driver->deltaSeconds(), 0.05);
        EXPECT_NEAR(touchTime, 0.05 * i, 1e-9);
    }
    EXPECT_NEAR(world.clock().unscaledTime, 0.15, 1e-6);
}

TEST_F(WindowedDriverTime, ASlowFrameMovesTheTouchTimeOnlyAsFarAsTheWorld) {
    open(0);
    if (!driver->isOpen()) WAKEFIRE_MISSING_PREREQUISITE("no GL context on this machine");
    ASSERT_NO_FATAL_FAILURE(frame());
    const double longest = world.clock().maximumDeltaTime;
    // Sleeps 200 ms beyond the world's longest step, so the measured time has to be cut: with a
    // limit of 0.1 s the pause would be 300 ms and the step still 0.1 s.
    ASSERT_NO_FATAL_FAILURE(frame(std::chrono::milliseconds(static_cast<int>(longest * 1000) + 200)));
    EXPECT_DOUBLE_EQ(driver->deltaSeconds(), longest);
    EXPECT_NEAR(touchTime, world.clock().unscaledTime, 1e-6) << "the bot's clock is the game's";
}

} // namespace
} // namespace engine
