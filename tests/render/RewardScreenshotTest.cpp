// The fight's closing screens over the level as a player sees them: the losing screen with its
// revive offer, and the reward screen with the sweeping multiplier bar. Each picture is checked for
// what a player must be able to read and tap.
#include "LabelContrast.h"
#include "RenderFixture.h"
#include "support/GameHolder.h"

#include "LevelEnd/BoatHealth/DamageFeedback.h"
#include "LevelEnd/Reward/FinishUI.h"
#include "LevelEnd/Reward/MultiplyLevelEndMoney.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <string>

namespace {

using engine::testing::meanBrightness;
using engine::testing::pixelsDifferentFrom;
using engine::testing::RenderTest;

// Edges in whole pixels of a captured image, with y growing downwards. The checks that scan a box
// treat x1 and y1 as exclusive, so width() times height() is the number of pixels in it.
struct ScreenBox {
    int x0, y0, x1, y1;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// The screen rectangle of a UI element (top-left origin) in an image `scale` times the window.
ScreenBox rewardScreenBox(const engine::GameObject& object, int scale) {
    glm::vec3 corners[4];
    object.getComponent<engine::RectTransform>()->worldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so the smaller and larger of each coordinate give
    // the box whichever way round they come.
    const glm::vec2 low = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2])) * static_cast<float>(scale);
    const glm::vec2 high = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2])) * static_cast<float>(scale);
    // UI corners count y up from the bottom while image rows count down, so the element's high
    // edge becomes y0. At scale 2 the image is 960 tall: an element from y 400 to 440 scales to
    // 800 and 880, giving y0 = 80 and y1 = 160. The height comes from RenderTest::kHeight, so this
    // holds only for fixtures that keep the default screen size.
    const int height = RenderTest::kHeight * scale;
    return {static_cast<int>(low.x), height - static_cast<int>(high.y), static_cast<int>(high.x),
            height - static_cast<int>(low.y)};
}

// Walks down from `root` by one direct child per path segment. The name lookup ignores whether a
// child is active, so a hidden screen is found too. A missing segment throws with the full path,
// which ends the test instead of handing back a null.
engine::GameObject& childAt(engine::GameObject& root, const std::string& path) {
    engine::Transform* at = &root.transform();
    std::size_t start = 0;
    while (start <= path.size()) {
        // With no further slash, find() gives npos and min() cuts it to the path's length. For
        // "Card/Title" the first pass takes "Card" (0 to 4), the second "Title" (5 to 10), then
        // start becomes 11 and the loop ends.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        engine::Transform* next = nullptr;
        // There is no break, so among siblings of the same name the last one wins.
        for (engine::Transform* child : at->children())
            if (child->gameObject().name() == part) next = child;
        if (!next) throw std::runtime_error("no " + path);
        at = next;
        start = end + 1;
    }
    return at->gameObject();
}

// Lays the fight screens over a loaded level and leaves `root` and `finish` ready. A failed ASSERT
// during set-up keeps the test body from running, so the tests use both pointers without checking
// them.
class RewardScreenshot : public RenderTest {
protected:
    void setUpScene() override {
        useScratchDataFolder("reward-shot");
        engine::LocalPublishingOptions ads;
        ads.ads = engine::AdsMode::Watch;
        ads.adSeconds = 0;
        // The SDK, the scene source and the game manager are in place before the scene loads, so
        // objects waking in it can already reach them.
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(ads));
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
        placeGameState();
        ASSERT_TRUE(world().loadSceneNow("VoxelLoaderNewRunnerTutorial"));
        auto screens = engine::Template::load("templates/fight/fight_screens.json");
        ASSERT_TRUE(screens);
        {
            // The braces end the batch before play() runs the first frames.
            engine::World::ActivationBatch batch(world());
            root = &engine::instantiate(screens);
        }
        play(1.5); // past the level's opening mask
        finish = root->getComponent<FinishUI>();
        ASSERT_NE(finish, nullptr);
    }
    // The base class destroys the world first, so the SDK is still installed while the scene's
    // objects are torn down.
    void TearDown() override {
        RenderTest::TearDown();
        engine::PublishingSdk::uninstall();
    }
    void placeGameState() { test_support::createGameManager(world(), 12400); }
    // Steps in fixed sixtieths of a second, so a run does not depend on the machine's speed. Part
    // of a step counts as a whole frame.
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) world().frame(1.0 / 60.0);
    }
    // The picture is one step later than the last play(), because frame() advances the world
    // before reading it back. A failed read-back yields an empty bitmap, which is why tests assert
    // on empty() before looking at pixels.
    engine::Bitmap shoot(const char* name, int scale) {
        engine::UiSystem::current()->layout();
        engine::Bitmap shot = frame(scale);
        keepScreenshot(shot, std::string(name) + ".png");
        return shot;
    }
    // A text is legible when enough of its box differs from its background and the box is tall
    // enough for a thumb-distance read (about 3 % of the screen height).
    void expectLegible(const engine::Bitmap& shot, engine::GameObject& textObject, int scale) {
        const ScreenBox box = rewardScreenBox(textObject, scale);
        EXPECT_GE(box.height(), kHeight * scale * 3 / 100) << textObject.name();
        // The background colour is taken one pixel inside the top-left corner, where the letters
        // are expected not to reach. The clamp keeps the sample on the image when the box starts
        // beyond its left or top edge.
        const std::uint8_t* corner = shot.at(std::max(0, box.x0 + 1), std::max(0, box.y0 + 1));
        const std::uint8_t background[3] = {corner[0], corner[1], corner[2]};
        const int area = box.width() * box.height();
        // More than one pixel in forty must differ by over 60 in some channel: a 200 by 40 box has
        // 8000 pixels and needs more than 200. Pixels off the image are not counted but still add
        // to the area, so a text hanging over the edge has a harder time passing.
        EXPECT_GT(pixelsDifferentFrom(shot, box.x0, box.y0, box.x1, box.y1, background, 60), area / 40)
            << textObject.name() << " stands out from its background";
    }
    void expectTappable(engine::GameObject& buttonObject, int scale) {
        auto* button = buttonObject.getComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(buttonObject.activeInHierarchy()) << buttonObject.name();
        const ScreenBox box = rewardScreenBox(buttonObject, scale);
        // Five percent of the height is 48 pixels at scale 2. Only the height is measured, and
        // whether the button is interactable is left to the test.
        EXPECT_GE(box.height(), kHeight * scale * 5 / 100) << buttonObject.name() << " is a thumb-sized target";
    }

    engine::GameObject* root = nullptr;
    FinishUI* finish = nullptr;
};

TEST_F(RewardScreenshot, TheLosingScreenOffersTheReviveVideoAndAWayOn) {
    Quirn::Common::GameManager::Instance()->levelManager->UpdateResource(0, 1240.0f); // the level's coins
    finish->ActivateLoosingUI();
    play(0.5);
    const engine::Bitmap shot = shoot("lose_540x960", 2);
    ASSERT_FALSE(shot.empty());
    engine::GameObject& card = childAt(*root, "FightScreensCanvas/LoseScreen/Card");
    expectLegible(shot, childAt(card, "Title"), 2);
    expectLegible(shot, childAt(card, "ReviveButton/Label"), 2);
    expectLegible(shot, childAt(card, "ContinueButton/Label"), 2);
    // What the level earned, bouncing (the tag animates the letters; the test of the tag shows it is never drawn).
    engine::GameObject& money = childAt(card, "LevelMoney");
    expectLegible(shot, money, 2);
    EXPECT_EQ(money.getComponent<engine::Text>()->text, "<bounce>" + Quirn::Common::GameManager::Instance()->levelManager->levelMoney + "</bounce>");
    // 1240 coins are shown shortened, so the label has to contain "1.2".
    EXPECT_NE(money.getComponent<engine::Text>()->text.find("1.2"), std::string::npos);
    expectTappable(childAt(card, "ReviveButton"), 2);
    expectTappable(childAt(card, "ContinueButton"), 2);
    engine::testing::expectLabelsReadable(engine::testing::measureShownLabels(render(), "losing", 2, &card));
    EXPECT_TRUE(childAt(card, "ReviveButton").getComponent<engine::Button>()->isInteractable())
        << "a video can be watched";
    // The dimmed level still shows around the card, but darker than the card's title.
    EXPECT_LT(meanBrightness(shot, 0, 0, shot.width, shot.height / 12), 110.0f);
}

TEST_F(RewardScreenshot, TheRewardScreenShowsTheLevelMoneyTimesTheMultiplierUnderTheSweep) {
    Quirn::Common::GameManager::Instance()->levelManager->_levelMoney = 1500;
    finish->ActivateWinningUI(true);
    // The delay is read from the component, so the wait follows its value if that is retuned.
    play(finish->winDelay + 1.1); // the screen is up and the crosshair has swept into the bar's middle
    engine::GameObject& card = childAt(*root, "FightScreensCanvas/WinScreen/Card");
    auto* claim = childAt(card, "ClaimButton").getComponent<MultiplyLevelEndMoney>();
    ASSERT_NE(claim, nullptr);
    EXPECT_GE(claim->ClaimMultiplier(), 2.0f) << "the crosshair is over a segment";
    const std::string amount = childAt(card, "Coins/Amount").getComponent<engine::Text>()->text;
    EXPECT_NE(amount, "0");

    // The window stays 270 by 480 and only the read-back image grows, to 540 by 960 and then 1080
    // by 1920. The thresholds scale along with it.
    for (const int scale : {2, 4}) {
        const engine::Bitmap shot = shoot(scale == 2 ? "reward_540x960" : "reward_1080x1920", scale);
        ASSERT_FALSE(shot.empty());
        expectLegible(shot, childAt(card, "Title"), scale);
        expectLegible(shot, childAt(card, "Coins/Amount"), scale);
        expectLegible(shot, childAt(card, "Multiplier"), scale);
        for (int i = 0; i < 5; ++i)
            expectLegible(shot, childAt(card, "MultiplierBar/Segment" + std::to_string(i) + "/Value"), scale);
        expectLegible(shot, childAt(card, "ClaimButton/Label"), scale);
        expectLegible(shot, childAt(card, "NoThanksButton/Label"), scale);
        expectTappable(childAt(card, "ClaimButton"), scale);
        expectTappable(childAt(card, "NoThanksButton"), scale);
        engine::testing::expectLabelsReadable(
            engine::testing::measureShownLabels(render(), "reward " + std::to_string(kWidth * scale), scale, &card));
    }
}

TEST_F(RewardScreenshot, TheHealthHudShowsDuringTheFightWithTheDamageOverlayAtLowHealth) {
    // The boat's health looks its HUD parts up by tag: they must be findable while it is invisible.
    for (const char* tag : {"HealthFiller", "ShieldBaseImage", "ShieldUI"})
        EXPECT_NE(engine::GameObject::findWithTag(tag), nullptr) << tag;
    // Taken before the HUD is switched on, as the baseline for the edge and middle comparisons at
    // the end.
    const engine::Bitmap before = shoot("hud_hidden_540x960", 2);
    finish->ShowFightHud(true);
    auto* feedback = root->getComponent<DamageFeedback>();
    ASSERT_NE(feedback, nullptr);
    feedback->HealthChanged(30, 100);
    // The label and the bar are set by hand to match the 30 of 100 reported to the feedback above.
    childAt(*root, "FightScreensCanvas/HealthHud/Health/HealthBar/Health").getComponent<engine::Text>()->setText("30");
    engine::GameObject::findWithTag("HealthFiller")->getComponent<engine::Image>()->setFillAmount(0.3f);
    play(0.6);
    const engine::Bitmap shot = shoot("hud_540x960", 2);
    ASSERT_FALSE(shot.empty());
    engine::GameObject& hud = childAt(*root, "FightScreensCanvas/HealthHud/Health");
    expectLegible(shot, childAt(hud, "HealthBar/Health"), 2);
    engine::testing::expectLabelsReadable(engine::testing::measureShownLabels(render(), "fight hud", 2, &hud));
    // The overlay reddens the screen's edge, and the middle stays clear enough to aim.
    const std::uint8_t* edge = shot.at(4, shot.height * 3 / 5);
    const std::uint8_t* edgeBefore = before.at(4, before.height * 3 / 5);
    // Redness is red minus the mean of green and blue, compared with the same pixel earlier so
    // that the level's own colour cancels out. If the pixel was (120, 100, 80) its redness was 30,
    // and it must now exceed 50; (150, 90, 70) gives 70 and passes.
    EXPECT_GT(edge[0] - (edge[1] + edge[2]) / 2, edgeBefore[0] - (edgeBefore[1] + edgeBefore[2]) / 2 + 20);
    EXPECT_NEAR(meanBrightness(shot, shot.width / 3, shot.height / 3, shot.width * 2 / 3, shot.height / 2),
                meanBrightness(before, before.width / 3, before.height / 3, before.width * 2 / 3, before.height / 2), 25.0f);
}

// `level` goes into playCounter, `screen` names the child of the canvas expected to come up, and
// `picture` is the file name without its extension.
struct CrashScreenCase {
    int level;
    const char* screen;
    const char* picture;
};

// GoogleTest finds this by argument type and prints the level in place of the struct's raw bytes.
void PrintTo(const CrashScreenCase& c, std::ostream* out) { *out << "level " << c.level; }

class CrashScreenshot : public RewardScreenshot, public ::testing::WithParamInterface<CrashScreenCase> {};

TEST_P(CrashScreenshot, AFinishCubeCrashEndsOnAScreenThatSaysSo) {
    // Set before the level end is triggered, since the screen that appears depends on it.
    Quirn::Common::GameManager::Instance()->playCounter = GetParam().level;
    Quirn::Common::GameManager::Instance()->levelManager->_levelMoney = 2400;
    finish->ActivateMultiplierLevelEnd();
    play(finish->crashDelay + 0.5);
    engine::GameObject& screen = childAt(*root, std::string("FightScreensCanvas/") + GetParam().screen);
    // childAt() also finds inactive screens, so being shown has to be asserted separately.
    ASSERT_TRUE(screen.activeInHierarchy());
    const engine::Bitmap shot = shoot(GetParam().picture, 2);
    ASSERT_FALSE(shot.empty());
    expectLegible(shot, childAt(screen, "Card/Title"), 2);
    expectLegible(shot, childAt(screen, "Card/Caption"), 2);
}

// One case for each outcome: level 2 must end on CrashReward and level 5 on CrashScreen.
INSTANTIATE_TEST_SUITE_P(RewardScreenshot, CrashScreenshot,
                         ::testing::Values(CrashScreenCase{2, "CrashReward", "crash_reward_540x960"},
                                           CrashScreenCase{5, "CrashScreen", "crash_540x960"}));

} // namespace
