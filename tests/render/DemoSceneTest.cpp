/*
 * Builds the demo scene, plays ten frames, saves a screenshot at double size and loads it back, so
 * that rendering, scaling and the image file are checked in one pass.
 */
#include "RenderFixture.h"

#include "engine/platform/RenderDemo.h"

#include <filesystem>

namespace engine::testing {
namespace {

TEST_F(RenderTest, DemoSceneRendersAndWritesScreenshots) {
    buildRenderDemo(world());
    for (int i = 0; i < 10; ++i) world().frame(1.0 / 60.0);
    const auto folder = std::filesystem::temp_directory_path() / "wakefire-render-demo";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "demo.png").string();
    ASSERT_TRUE(render().screenshot(path, 2));
    const auto image = Bitmap::load(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, kWidth * 2);
    EXPECT_EQ(image->height, kHeight * 2);
    // The lower bound catches an almost empty scene, the upper one a loss of batching or culling.
    EXPECT_GT(render().stats().drawCalls, 5);
    EXPECT_LE(render().stats().drawCalls, 200);
}

} // namespace
} // namespace engine::testing
