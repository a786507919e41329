/*
 * Runs the render demo end to end with a null backend: the systems go in first, the demo scene is
 * built on them, thirty frames pass, and then two simulated taps reach a button whose label must
 * count them. The touch feed is published before the world steps in every frame.
 */
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/TouchFeed.h"
#include "engine/platform/RenderDemo.h"
#include "engine/platform/RenderSetup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(HeadlessDemo, RunsWithNoGlAndItsButtonCountsTaps) {
    Input::setScreenSize(540, 960);
    World world;
    RenderSystem& render = installRenderSystems(world, nullptr);
    EXPECT_EQ(&installRenderSystems(world, nullptr), &render) << "installing twice keeps the first systems";
    buildRenderDemo(world);
    TouchFeed feed;
    const auto frame = [&] {
        feed.publishFrame();
        world.frame(1.0 / 60.0);
    };
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FALSE(render.hasGpu());
    EXPECT_GT(findObjectOfType<ParticleSystem>()->particleCount(), 0) << "particles run headless";

    Button* button = findObjectOfType<Button>();
    ASSERT_NE(button, nullptr);
    glm::vec3 corners[4];
    button->gameObject().getComponent<RectTransform>()->worldCorners(corners);
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    // Press and release each get a frame of their own, so the world sees the finger down before it
    // sees it lifted.
    for (int tap = 0; tap < 2; ++tap) {
        feed.press(0, centre);
        frame();
        feed.release(0, centre);
        frame();
    }
    Text* label = button->gameObject().getComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "TAPPED 2");
    // Input holds its touches outside the world, so they are emptied here instead of outliving it.
    Input::setTouches({});
}

} // namespace
} // namespace engine
