// The first money pair of the tutorial a moment before the boat meets it, at the phone's 540×960:
// both numbers must read on their boards.
#include "RenderFixture.h"
#include "support/GameHolder.h"
#include "Project/Gates/Gate.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/TouchFeed.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using engine::testing::kPhoneHeight;
using engine::testing::kPhoneWidth;
using engine::testing::RenderTest;

class GatePairScreenshot : public RenderTest {
protected:
    GatePairScreenshot() : RenderTest(kPhoneWidth, kPhoneHeight) {}

    void setUpScene() override {
        useScratchDataFolder("gate-shot");
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
        test_support::createGameManager(world());
        ASSERT_TRUE(world().loadSceneNow("VoxelLoaderNewRunnerTutorial"));
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::Input::setTouches({});
    }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            feed.publishFrame();
            world().frame(1.0 / 60.0);
        }
    }

    // The pixels of a gate's number that are not there when the number is hidden, around where it is drawn.
    int numberPixels(const engine::Bitmap& shown, const engine::Bitmap& hidden, const Gate& gate) const {
        // The camera must not have moved since the two images were taken, or the window misses the
        // number. Screen y counts from the bottom, hence the flip. The area is 180 × 80 pixels
        // around the text, cut off at the image's edges, and a pixel counts when its three channel
        // differences add up to more than 120.
        const glm::vec3 at = engine::Camera::main()->worldToScreenPoint(gate.text->transform().position());
        const int cx = static_cast<int>(at.x), cy = kPhoneHeight - static_cast<int>(at.y);
        int count = 0;
        for (int y = std::max(0, cy - 40); y < std::min(kPhoneHeight, cy + 40); ++y)
            for (int x = std::max(0, cx - 90); x < std::min(kPhoneWidth, cx + 90); ++x) {
                const std::uint8_t *p = shown.at(x, y), *q = hidden.at(x, y);
                count += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 120;
            }
        return count;
    }

    engine::TouchFeed feed;
};

TEST_F(GatePairScreenshot, BothNumbersOfAGatePairReadOnTheirBoards) {
    // The first pair whose numbers differ in sign: a loss on one side, a gain on the other.
    Gate *left = nullptr, *right = nullptr;
    for (Gate* gate : engine::findObjectsOfType<Gate>()) {
        if (gate->Kind() != "money" || gate->levelMoney) continue;
        Gate*& side = gate->transform().position().x < 0 ? left : right;
        if (!side || gate->transform().position().z < side->transform().position().z) side = gate;
    }
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_NEAR(left->transform().position().z, right->transform().position().z, 0.01f);

    play(3.0);
    feed.press(0, {kPhoneWidth * 0.5f, kPhoneHeight * 0.45f}); // start, and hold the middle: the shots pass between them
    const float gateZ = left->transform().position().z;
    for (int i = 0; i < 60 * 30 && PlayerController::Instance()->transform().position().z < gateZ - 22.0f; ++i) play(1.0 / 60.0);
    const auto shown = render().renderToImage();
    ASSERT_TRUE(shown);
    if (const char* keep = std::getenv("WAKEFIRE_KEEP_SCREENSHOTS")) shown->writePng(std::string(keep) + "/gate_pair.png");
    EXPECT_LT(left->money, 0.0f);
    EXPECT_GT(right->money, 0.0f);

    const float leftAlpha = left->text->alpha(), rightAlpha = right->text->alpha();
    left->text->setAlpha(0);
    right->text->setAlpha(0);
    const auto hidden = render().renderToImage();
    left->text->setAlpha(leftAlpha);
    right->text->setAlpha(rightAlpha);
    ASSERT_TRUE(hidden);
    // A number a phone player reads at a glance: hundreds of pixels, on either board.
    EXPECT_GT(numberPixels(*shown, *hidden, *left), 150);
    EXPECT_GT(numberPixels(*shown, *hidden, *right), 150);
}

} // namespace

namespace {

// Every word a gate shows fits on its board, between the posts.
class GateLabelFit : public engine::testing::RenderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GateLabelFit, TheLabelFitsOnTheBoard) {
    auto gate = engine::Template::load(GetParam());
    ASSERT_TRUE(gate);
    engine::GameObject& made = engine::instantiate(*gate);
    world().frame(1.0 / 60.0); // the voxel models are built
    engine::Transform* board = made.transform().find("Board");
    ASSERT_NE(board, nullptr);
    const engine::Renderer* boardDrawn = board->gameObject().getComponent<engine::Renderer>();
    ASSERT_NE(boardDrawn, nullptr);
    const float boardWidth = boardDrawn->worldBounds().extents.x * 2;
    ASSERT_GT(boardWidth, 0.5f);
    for (engine::TextMesh3D* label : made.getComponentsInChildren<engine::TextMesh3D>()) {
        const float width = label->renderedSize().x * label->transform().lossyScale().x;
        EXPECT_LE(width, boardWidth * 0.9f) << label->text << " on " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Gates, GateLabelFit,
                         ::testing::Values("@templates/runner/upgrade_gate.json", "@templates/runner/upgrade_gate_paid.json",
                                           "@templates/runner/money_gate.json", "@templates/runner/fire_rate_gate.json",
                                           "@templates/runner/fire_range_gate.json"));

} // namespace
