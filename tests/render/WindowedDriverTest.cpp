/*
 * Opens the windowed driver on SDL's offscreen video driver, runs four frames of the demo scene
 * through it, checks the rendered image, and ends with a quit event.
 */
#include "support/MissingPrerequisite.h"
#include "engine/app/DriverOptions.h"
#include "engine/core/World.h"
#include "engine/platform/RenderDemo.h"
#include "engine/app/WindowedDriver.h"
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>


namespace engine {
namespace {

TEST(WindowedDriver, RunsTheDemoInAWindowAndQuitsOnClose) {
    // Has to be set before the driver is built, because SDL reads it when its video part starts.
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

    // The event waits in SDL's queue until the next beginFrame, whose false result tells the
    // caller to stop.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(driver.beginFrame());
}

} // namespace
} // namespace engine
