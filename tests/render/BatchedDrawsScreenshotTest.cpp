// The runner's scenery drawn in combined draws looks as it did drawn one object at a time.
#include "RenderFixture.h"
#include "support/GameHolder.h"

#include "engine/content/ContentSceneSource.h"
#include "engine/input/TouchFeed.h"

#include <cstdlib>

namespace {

using engine::testing::kPhoneHeight;
using engine::testing::kPhoneWidth;
using engine::testing::RenderTest;

// Counts the pixels whose red, green and blue differences add up to more than the tolerance. With
// 24, a shift of 8 in each channel still passes and one more step counts. Only the area common to
// both pictures is compared.
int pixelsApart(const engine::Bitmap& a, const engine::Bitmap& b, int tolerance) {
    int count = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > tolerance) ++count;
        }
    return count;
}

class BatchedDrawsScreenshot : public RenderTest {
protected:
    BatchedDrawsScreenshot() : RenderTest(kPhoneWidth, kPhoneHeight) {}
    void setUpScene() override {
        useScratchDataFolder("batched-draws-shot");
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
        test_support::createGameManager(world());
        ASSERT_TRUE(world().loadSceneNow("VoxelLoaderNewRunnerTutorial"));
    }
    void TearDown() override {
        RenderTest::TearDown();
        // The touches are static state, and the test never lifts its finger, so they are cleared
        // for whatever runs next.
        engine::Input::setTouches({});
    }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            // The touches are published before the world steps, so the frame that follows sees
            // them.
            feed.publishFrame();
            world().frame(1.0 / 60.0);
        }
    }
    engine::TouchFeed feed;
};

TEST_F(BatchedDrawsScreenshot, TheRunnerLooksTheSameInAFractionOfTheDraws) {
    play(3.0);
    feed.press(0, {kPhoneWidth * 0.5f, kPhoneHeight * 0.45f}); // starts the run: banks, buoys, gates, coins ahead
    play(3.0);
    const engine::Bitmap batched = frame();
    // The counter is read straight after each rendering, before the next one replaces it. The
    // world is not stepped between the two pictures, so they show the same moment.
    const int batchedDraws = render().stats().drawCalls;
    render().setBatching(false);
    const auto single = render().renderToImage();
    const int singleDraws = render().stats().drawCalls;
    // Batching is switched back on before the first ASSERT, which would otherwise leave the test
    // with it off.
    render().setBatching(true);
    ASSERT_TRUE(single);
    keepScreenshot(batched, "runner_batched.png");
    keepScreenshot(*single, "runner_one_draw_each.png");

    EXPECT_LE(batchedDraws, 150);
    EXPECT_LT(batchedDraws * 2, singleDraws) << "repeated scenery shares draws";
    // Allows one pixel in 2000 to differ, 0.05 percent of the screen.
    EXPECT_LT(pixelsApart(batched, *single, 24), kPhoneWidth * kPhoneHeight / 2000) << "the same picture";
}

} // namespace
