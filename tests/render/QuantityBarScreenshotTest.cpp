// The monster's health bar as it is drawn: the same height on the screen far off, near and through the
// zoomed scope, and left out where it would lie under the HUD at the top of the screen.
#include "RenderFixture.h"

#include "LevelEnd/Monster/QuantityBar.h"
#include "engine/content/Template.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"

namespace {

using engine::testing::RenderTest;

class QuantityBarScreenshot : public RenderTest {
protected:
    void setUpScene() override {
        engine::GameObject& eye = engine::GameObject::create("Camera");
        eye.setTag("MainCamera");
        camera = &eye.addComponent<engine::Camera>();
        camera->backgroundColor = engine::Color{0.55f, 0.8f, 0.95f, 1.0f};
        auto shipped = engine::Template::load("@templates/monster/health_bar.json");
        ASSERT_TRUE(shipped);
        bar = engine::instantiate(*shipped).getComponent<QuantityBar>();
        ASSERT_NE(bar, nullptr);
    }

    // The rows of the frame the bar's dark frame covers: pixels that differ from the sky.
    int barRows() {
        const engine::Bitmap shot = frame();
        const std::uint8_t sky[3] = {shot.at(0, 0)[0], shot.at(0, 0)[1], shot.at(0, 0)[2]};
        int rows = 0;
        for (int y = 0; y < shot.height; ++y)
            rows += engine::testing::pixelsDifferentFrom(shot, 0, y, shot.width, y + 1, sky, 40) > 4;
        return rows;
    }

    engine::Camera* camera = nullptr;
    QuantityBar* bar = nullptr;
};

TEST_F(QuantityBarScreenshot, KeepsItsScreenHeightFarNearAndThroughTheScope) {
    struct Case {
        const char* view;
        float distance, fieldOfView;
    };
    const int expected = static_cast<int>(bar->screenHeight * kHeight);
    ASSERT_GT(expected, 6) << "the shipped bar is sized for the view";
    for (const Case& c : {Case{"far, in the runner", 400, 60}, Case{"the fight", 60, 60}, Case{"the scope", 60, 9}}) {
        SCOPED_TRACE(c.view);
        camera->fieldOfView = c.fieldOfView;
        bar->transform().setPosition({0, 0, c.distance});
        world().frame(1.0 / 60.0); // the bar fits itself after the camera has moved
        EXPECT_TRUE(bar->Shown());
        EXPECT_NEAR(barRows(), expected, expected / 4 + 2);
    }
}

TEST_F(QuantityBarScreenshot, IsLeftOutUnderTheHudAtTheTopOfTheScreen) {
    ASSERT_GT(bar->clearTop, 0.1f) << "the shipped bar keeps clear of the HUD";
    const float halfView = 60.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    bar->transform().setPosition({0, halfView * 0.9f, 60}); // a tenth of the screen from the top
    world().frame(1.0 / 60.0);
    EXPECT_FALSE(bar->Shown());
    EXPECT_EQ(barRows(), 0);
    bar->transform().setPosition({0, 0, 60});
    world().frame(1.0 / 60.0);
    EXPECT_TRUE(bar->Shown());
    EXPECT_GT(barRows(), 0);
}

} // namespace
