#pragma once
#include "support/FreshGameState.h"
#include "support/MissingPrerequisite.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/RenderSetup.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine::testing {

// A phone's portrait screen, the size screenshots are judged at.
constexpr int kPhoneWidth = 540;
constexpr int kPhoneHeight = 960;

// Real GL frames with no display: SDL's off-screen video driver on Mesa, read back from an off-screen
// target. Every render test uses this one path so pixel comparisons stay reproducible. Skips (or fails,
// where prerequisites are required) when no GL context can be made. The screen is kWidth × kHeight
// unless a test asks for another size. A fixture builds its scene in setUpScene(), which runs only once
// the window and the world are there: a fixture that went on without them would crash the program.
class RenderTest : public ::testing::Test {
public:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

protected:
    RenderTest() = default;
    RenderTest(int width, int height) : width_(width), height_(height) {}

    void SetUp() final {
        openWindow();
        if (IsSkipped() || HasFatalFailure()) return;
        setUpScene();
    }
    virtual void setUpScene() {}

    void TearDown() override {
        world_.reset();
        window_.reset();
        gameState_.end();
    }

    // Saves and settings go to a fresh folder of this test's own, with no game manager from before;
    // both are let go and the folder removed when it ends. Made at once unless `made` is false, when
    // the first save makes it (and the settings store finds none till then).
    void useScratchDataFolder(const std::string& name, bool made = true) { gameState_.begin(name, made); }

    // With WAKEFIRE_KEEP_SCREENSHOTS naming a folder, the frame is written there to be looked at.
    static void keepScreenshot(const Bitmap& image, const std::string& name) {
        if (const char* folder = std::getenv("WAKEFIRE_KEEP_SCREENSHOTS"); folder && *folder)
            image.writePng(std::string(folder) + "/" + name);
    }

    // Runs one frame and reads what it drew.
    Bitmap frame(int scale = 1) {
        world_->frame(1.0 / 60.0);
        auto image = render_->renderToImage(scale);
        EXPECT_TRUE(image.has_value());
        return image ? std::move(*image) : Bitmap{};
    }

    World& world() { return *world_; }
    RenderSystem& render() { return *render_; }
    Window& window() { return *window_; }

private:
    void openWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Input::setScreenSize(width_, height_);
        Input::setTouches({});
        WindowOptions options;
        options.width = width_;
        options.height = height_;
        options.hidden = true;
        options.vsync = false;
        window_ = Window::open(options);
        if (!window_) WAKEFIRE_MISSING_PREREQUISITE("no GL context on this machine");
        world_ = std::make_unique<World>();
        render_ = &installRenderSystems(*world_, window_.get());
        if (!render_->hasGpu()) WAKEFIRE_MISSING_PREREQUISITE("the GL context lacks what the renderer needs");
    }

    int width_ = kWidth;
    int height_ = kHeight;
    test_support::FreshGameState gameState_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    RenderSystem* render_ = nullptr;
};

// Mean of (r + g + b) / 3 over a rectangle given from the top-left, in 0..255.
inline float meanBrightness(const Bitmap& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            const std::uint8_t* p = image.at(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++count;
        }
    return count ? static_cast<float>(sum / count) : 0.0f;
}

// Pixels in the rectangle that differ from `reference` by more than `tolerance` in any channel.
inline int pixelsDifferentFrom(const Bitmap& image, int x0, int y0, int x1, int y1, const std::uint8_t reference[3],
                               int tolerance = 24) {
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            const std::uint8_t* p = image.at(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - reference[c]) > tolerance) {
                    ++count;
                    break;
                }
        }
    return count;
}

} // namespace engine::testing

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

// A rectangle on the screen in pixels, top-left origin.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const ScreenRect& other, float slack = 1.0f) const {
        return x0 + slack < other.x1 && other.x0 + slack < x1 && y0 + slack < other.y1 && other.y0 + slack < y1;
    }
};

// Where a screen-space UI element is drawn on a screen `height` pixels tall.
inline ScreenRect uiRect(const GameObject& object, int height, float scale = 1.0f) {
    glm::vec3 corners[4];
    object.getComponent<RectTransform>()->worldCorners(corners);
    const glm::vec2 low = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
    const glm::vec2 high = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
    return {low.x * scale, (height - high.y) * scale, high.x * scale, (height - low.y) * scale};
}

// Where a renderer's world bounds fall on the main camera's screen `height` pixels tall.
inline ScreenRect worldRect(const Renderer& renderer, int height, float scale = 1.0f) {
    const Bounds bounds = renderer.worldBounds();
    ScreenRect rect{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = bounds.center + bounds.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec3 at = Camera::main()->worldToScreenPoint(corner);
        rect = {std::min(rect.x0, at.x), std::min(rect.y0, height - at.y), std::max(rect.x1, at.x), std::max(rect.y1, height - at.y)};
    }
    return {rect.x0 * scale, rect.y0 * scale, rect.x1 * scale, rect.y1 * scale};
}

} // namespace engine::testing
