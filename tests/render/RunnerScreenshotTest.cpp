// The tutorial course as the player sees it a few seconds into the run: the boat in the lower middle
// of the screen, the HUD texts drawn over the sky.
#include "LabelContrast.h"
#include "RenderFixture.h"
#include "support/GameHolder.h"

#include "Project/Shop/PriceTag.h"
#include "Project/Tweens/Tweener.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/Flow/UIManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/input/TouchFeed.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::testing::pixelsDifferentFrom;
using engine::testing::RenderTest;

// The box (top-left origin) of the pixels that differ between two frames of the same moment.
struct PixelBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
    bool empty() const { return count == 0; }
    int centerX() const { return (x0 + x1) / 2; }
    int centerY() const { return (y0 + y1) / 2; }
};
PixelBox difference(const engine::Bitmap& a, const engine::Bitmap& b) {
    PixelBox box;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 30) continue;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y), box.count + 1};
        }
    return box;
}

// The screen rectangle of a UI element, top-left origin, for a screen-space canvas.
PixelBox screenRect(const engine::GameObject& object, int height) {
    glm::vec3 corners[4];
    object.getComponent<engine::RectTransform>()->worldCorners(corners);
    const glm::vec2 low = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
    const glm::vec2 high = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
    return {static_cast<int>(low.x), height - static_cast<int>(high.y), static_cast<int>(high.x),
            height - static_cast<int>(low.y), 1};
}

class RunnerScreenshot : public RenderTest {
protected:
    void setUpScene() override {
        useScratchDataFolder("runner-shot");
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
        placeGameState();
        ASSERT_TRUE(world().loadSceneNow("VoxelLoaderNewRunnerTutorial"));
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::Input::setTouches({});
    }
    // A new game as the boot scene leaves it: level 1, no coins yet.
    void placeGameState() {
        test_support::createGameManager(world());
    }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            feed.publishFrame();
            world().frame(1.0 / 60.0);
        }
    }

    engine::TouchFeed feed;
};

TEST_F(RunnerScreenshot, TheBoatSailsInTheLowerMiddleUnderTheHud) {
    const char* keep = std::getenv("WAKEFIRE_KEEP_SCREENSHOTS"); // a folder to look at the frames in
    play(3.0);
    if (keep) frame().writePng(std::string(keep) + "/runner_prompt.png");
    feed.press(0, {kWidth * 0.5f, kHeight * 0.45f}); // starts the run
    play(2.0);
    feed.release(0);
    play(0.1);
    const engine::Bitmap shot = frame();
    ASSERT_FALSE(shot.empty());
    keepScreenshot(shot, "runner.png");
    engine::testing::expectLabelsReadable(engine::testing::measureShownLabels(render(), "runner 540", 2));

    // What the boat covers: the same moment drawn without it.
    const PlayerController* boat = PlayerController::Instance();
    ASSERT_NE(boat, nullptr);
    // The hull only: the money tag floating above it is not the boat.
    auto boatRenderers = boat->gameObject().getComponentsInChildren<engine::Renderer>();
    std::erase_if(boatRenderers, [](engine::Renderer* renderer) {
        for (const engine::Transform* at = &renderer->transform(); at; at = at->parent())
            if (at->gameObject().compareTag("PriceContainer")) return true;
        return false;
    });
    ASSERT_FALSE(boatRenderers.empty());
    for (engine::Renderer* renderer : boatRenderers) renderer->setEnabled(false);
    const auto withoutBoat = render().renderToImage();
    for (engine::Renderer* renderer : boatRenderers) renderer->setEnabled(true);
    ASSERT_TRUE(withoutBoat);
    const PixelBox hull = difference(shot, *withoutBoat);
    ASSERT_FALSE(hull.empty());
    EXPECT_NEAR(hull.centerX(), kWidth / 2, kWidth / 12) << "the boat sails in the middle of the lane";
    EXPECT_GT(hull.y0, kHeight / 2) << "in the lower half of the screen";
    EXPECT_GT(hull.x1 - hull.x0, kWidth / 5) << "big enough to read";
    EXPECT_LT(hull.x1 - hull.x0, kWidth * 3 / 5);
    const glm::vec3 projected = engine::Camera::main()->worldToScreenPoint(boat->transform().position());
    EXPECT_NEAR(projected.x, hull.centerX(), kWidth / 10);

    // What the HUD covers: the same moment without its canvas. The level text and the coin counter
    // sit at the top and are drawn there.
    auto* ui = engine::findObjectOfType<Quirn::Common::UIManager>();
    ASSERT_NE(ui, nullptr);
    auto* canvas = ui->gameObject().getComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    canvas->setEnabled(false);
    const auto withoutHud = render().renderToImage();
    canvas->setEnabled(true);
    ASSERT_TRUE(withoutHud);
    const PixelBox hud = difference(shot, *withoutHud);
    ASSERT_FALSE(hud.empty());
    EXPECT_LT(hud.y1, kHeight / 5) << "the HUD keeps to the top of the screen";
    engine::UiSystem::current()->layout();
    std::vector<const engine::GameObject*> texts;
    if (ui->currentLevelText) texts.push_back(&ui->currentLevelText->gameObject());
    for (const auto& text : ui->resourcesText)
        if (text) texts.push_back(&text->gameObject());
    ASSERT_EQ(texts.size(), 2u);
    for (const engine::GameObject* text : texts) {
        const PixelBox r = screenRect(*text, kHeight);
        EXPECT_TRUE(r.x0 >= hud.x0 - 2 && r.x1 <= hud.x1 + 2 && r.y0 >= hud.y0 - 2 && r.y1 <= hud.y1 + 2)
            << text->name() << " lies inside what the HUD draws";
        const std::uint8_t* behind = withoutHud->at((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
        const std::uint8_t reference[3] = {behind[0], behind[1], behind[2]};
        EXPECT_GT(pixelsDifferentFrom(shot, r.x0, r.y0, r.x1, r.y1, reference, 60), 12) << text->name() << " is readable";
    }
}

// The start prompt, its hand, the shop's cards and the money tag over the boat each keep their own
// part of the screen, and the tag's words of praise and amounts rise clear of the tag and of each other.
TEST_F(RunnerScreenshot, TheStartScreenLaysItsPartsOutWithoutOverlap) {
    using engine::testing::ScreenRect;
    play(3.0);
    engine::UiSystem::current()->layout();
    engine::GameObject* tagObject = engine::GameObject::findWithTag("PriceContainer");
    ASSERT_NE(tagObject, nullptr);
    PriceTag* tag = tagObject->getComponent<PriceTag>();
    ASSERT_TRUE(tag && tag->_sprite && tag->text);
    auto plate = [&] { return engine::testing::worldRect(*tag->_sprite, kHeight); };
    auto textRect = [&](engine::TextMesh3D& text) { return engine::testing::worldRect(text, kHeight); };

    struct Part {
        const char* name;
        ScreenRect rect;
    };
    std::vector<Part> parts{{"money tag", plate()}};
    for (const char* name : {"StartPrompt", "Hand", "StartMoneyButton", "IncomeButton", "RangeButton", "RateButton"})
        if (engine::GameObject* object = engine::GameObject::find(name))
            parts.push_back({name, engine::testing::uiRect(*object, kHeight)});
    ASSERT_GE(parts.size(), 3u) << "the prompt and its hand are up";
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            // The hand points at the prompt from just under it; it may touch it, not the rest.
            if (std::string(parts[i].name) == "StartPrompt" && std::string(parts[j].name) == "Hand") continue;
            EXPECT_FALSE(parts[i].rect.overlaps(parts[j].rect, 2.0f)) << parts[i].name << " and " << parts[j].name;
        }

    // A long amount stays on its plate, which still leaves most of the lane in sight.
    tag->UpdateTag(149500.0f);
    const ScreenRect figure = textRect(*tag->text), board = plate();
    EXPECT_GE(figure.x0, board.x0) << tag->text->text;
    EXPECT_LE(figure.x1, board.x1) << tag->text->text;
    EXPECT_LT(board.x1 - board.x0, kWidth * 0.45f);
    EXPECT_LT(board.y1 - board.y0, kHeight * 0.06f);

    // A gate's amount rises a unit from where it starts; the word of praise waits above where it ends.
    ASSERT_TRUE(tag->positiveMoneyText && tag->positiveMoneyText->text && !tag->positiveFeedback.empty());
    engine::TextMesh3D& amount = *tag->positiveMoneyText->text;
    amount.setText("+16.1K$");
    const ScreenRect risingFrom = textRect(amount);
    engine::Transform& amountAt = amount.transform();
    const glm::vec3 start = amountAt.localPosition();
    amountAt.setLocalPosition(start + glm::vec3(0, 1, 0));
    const ScreenRect risenTo = textRect(amount);
    amountAt.setLocalPosition(start);
    EXPECT_FALSE(risingFrom.overlaps(board)) << "the amount starts above the plate";
    for (const auto& word : tag->positiveFeedback) {
        ASSERT_TRUE(word && word->text);
        const ScreenRect praise = textRect(*word->text);
        EXPECT_FALSE(praise.overlaps(board)) << word->text->text;
        EXPECT_FALSE(praise.overlaps(risenTo)) << word->text->text << " and the amount";
    }
}

} // namespace
