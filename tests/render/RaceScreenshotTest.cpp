// The race as a player sees it on a 540x960 phone screen: the icon on the start screen, the join,
// progress and reward screens. Each is checked for what makes it readable (its texts drawn where they
// are laid out, in contrast with what lies under them) and the progress bars for their rank order.
// WAKEFIRE_KEEP_SCREENSHOTS=<folder> keeps the frames to look at.
#include "LabelContrast.h"
#include "RenderFixture.h"
#include "support/GameHolder.h"

#include "Ludra/Race/LudraSDK.h"
#include "Ludra/Race/UI/RaceEventJoinPopup.h"
#include "Ludra/Race/UI/RaceEventPlayerProgressWidget.h"
#include "Ludra/Race/UI/RaceEventProgressPopup.h"
#include "Ludra/Race/UI/RaceEventRewardPopup.h"
#include "Ludra/Race/UI/RaceEventUIController.h"
#include "Ludra/Race/UI/RaceIconWidget.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/UtcClock.h"
#include "engine/core/Random.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace {

using engine::testing::kPhoneHeight;
using engine::testing::kPhoneWidth;

using namespace Ludra::Race;
using namespace Ludra::Race::UI;

struct Box {
    int x0, y0, x1, y1; // pixels, top-left origin
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// A UI element's rectangle on the screen (screen-space canvases map canvas units to pixels).
Box screenBox(const engine::GameObject& object) {
    glm::vec3 corners[4];
    object.getComponent<engine::RectTransform>()->worldCorners(corners);
    const glm::vec2 low = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
    const glm::vec2 high = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
    return {static_cast<int>(low.x), kPhoneHeight - static_cast<int>(high.y), static_cast<int>(high.x),
            kPhoneHeight - static_cast<int>(low.y)};
}

float luminance(const std::uint8_t* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

// How far the letters stand out from the ground of a text's box: the ground is the median pixel, the
// letters the extreme percent on either side (a short word covers little of a wide box).
float contrast(const engine::Bitmap& image, const Box& box) {
    std::vector<float> values;
    for (int y = std::max(0, box.y0); y < std::min(image.height, box.y1); ++y)
        for (int x = std::max(0, box.x0); x < std::min(image.width, box.x1); ++x) values.push_back(luminance(image.at(x, y)));
    if (values.size() < 100) return 0;
    std::sort(values.begin(), values.end());
    const float ground = values[values.size() / 2];
    return std::max(ground - values[values.size() / 100], values[values.size() * 99 / 100] - ground);
}

class RaceScreenshot : public engine::testing::RenderTest {
protected:
    RaceScreenshot() : RenderTest(kPhoneWidth, kPhoneHeight) {}

    void setUpScene() override {
        useScratchDataFolder("race-shot", false);
        engine::UtcClock::set(std::chrono::sys_days(std::chrono::year(2026) / 1 / 1) + std::chrono::hours(9));
        engine::Random::seed(7);
        engine::LocalPublishingOptions publishing;
        publishing.adSeconds = 0;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(publishing));
        world().setSceneSource(std::make_shared<engine::ContentSceneSource>());
        {
            engine::World::ActivationBatch batch(world());
            auto& game = test_support::createGameManager(world(), 18400);
            game.playCounter = 3;
            game.ABVariant = 1;
        }
        ASSERT_TRUE(world().loadSceneNow("VoxelLoader"));
        play(1.6); // the race is offered half a second in; the level's mask has opened
        auto& sdk = Ludra::Core::LudraSDK::Api().Race;
        ASSERT_TRUE(sdk.HasAnyRace());
        race_ = sdk.GetCurrentRace();
        look_ = race_->CurrentRaceData()->SkinRaceData;
        screens_ = engine::findObjectOfType<RaceEventUIController>(true);
        ASSERT_NE(screens_, nullptr);
    }

    void TearDown() override {
        RenderTest::TearDown();
        engine::PublishingSdk::uninstall();
        engine::UtcClock::useSystemClock();
    }

    // Long waits go in tenths of a second: the screens only need their routines to run.
    void play(double seconds, double step = 0.1) {
        for (double t = 0; t < seconds; t += step) world().frame(step);
    }

    // The frame as drawn now, kept when asked to.
    engine::Bitmap shoot(const char* name) {
        world().frame(1.0 / 60.0);
        engine::UiSystem::current()->layout();
        auto image = render().renderToImage();
        EXPECT_TRUE(image.has_value());
        if (const char* keep = std::getenv("WAKEFIRE_KEEP_SCREENSHOTS"); keep && image)
            image->writePng(std::string(keep) + "/" + name + ".png");
        return image ? std::move(*image) : engine::Bitmap{};
    }

    void join() {
        screens_->JoinPopup(look_)->Join();
        play(6.0); // the rivals are found
    }

    // Texts a player must read: laid out inside the screen, big enough, in contrast with their ground.
    void expectLegible(const engine::Bitmap& shot, std::initializer_list<const engine::Ref<engine::Text>*> texts) {
        for (const auto* text : texts) {
            ASSERT_TRUE(*text);
            const engine::Text& label = **text;
            const Box box = screenBox(label.gameObject());
            SCOPED_TRACE(label.gameObject().name() + " '" + label.text + "'");
            EXPECT_GE(box.x0, 0);
            EXPECT_LE(box.x1, kPhoneWidth);
            EXPECT_GE(box.y0, 0);
            EXPECT_LE(box.y1, kPhoneHeight);
            const float pixelHeight = label.fontSize * label.gameObject().transform().lossyScale().y;
            EXPECT_GE(pixelHeight, 18.0f) << "text under 18 px is hard to read on a phone";
            EXPECT_GT(contrast(shot, box), 90.0f) << "the letters stand out from their ground";
        }
    }

    std::shared_ptr<RaceEvent> race_;
    SkinRaceData look_;
    RaceEventUIController* screens_ = nullptr;
};

TEST_F(RaceScreenshot, TheJoinScreenOffersTheRace) {
    auto& screen = *screens_->JoinPopup(look_);
    ASSERT_TRUE(screen.IsShown());
    const engine::Bitmap shot = shoot("race_join");
    expectLegible(shot, {&screen.titleLabel, &screen.descriptionLabel, &screen.timer});
    engine::testing::expectLabelsReadable(engine::testing::measureShownLabels(render(), "race join", 1, &screen.gameObject()));
}

TEST_F(RaceScreenshot, TheProgressScreenShowsEveryBarInRankOrder) {
    join();
    race_->Player().progression = 3;
    engine::UtcClock::advance(std::chrono::hours(5)); // the rivals' timetables have moved on
    auto& screen = *screens_->ProgressPopup(look_);
    screen.Hide();
    screens_->OnOpenRacePopup(race_);
    play(1.5); // the bars have moved to their places
    const engine::Bitmap shot = shoot("race_progress");
    expectLegible(shot, {&screen.titleLabel, &screen.timeLabel});

    // Top to bottom, each row's bar is at least as full as the next one's, drawn as well as laid out.
    std::vector<std::pair<int, float>> rows; // screen top, drawn fill width
    for (const auto& widget : screen.raceEventPlayerWidgets) {
        expectLegible(shot, {&widget->playerName});
        const Box track = screenBox(widget->slider->gameObject());
        const int middle = (track.y0 + track.y1) / 2;
        int filled = 0;
        for (int x = track.x0 + 2; x < track.x1 - 2; ++x) {
            const std::uint8_t* p = shot.at(x, middle);
            filled += (p[0] > 200 && p[2] < 120) || (p[1] > 150 && p[0] < 140) ? 1 : 0; // orange or green fill
        }
        rows.emplace_back(screenBox(widget->gameObject()).y0, static_cast<float>(filled) / std::max(1, track.width()));
        EXPECT_NEAR(rows.back().second, widget->BarTarget(), 0.06f) << widget->playerName->text;
    }
    std::sort(rows.begin(), rows.end());
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].second + 0.02f, rows[i].second) << "row " << i;
    EXPECT_GT(rows.front().second, rows.back().second) << "the race is not a tie";
}

TEST_F(RaceScreenshot, TheRewardScreenShowsThePrize) {
    join();
    race_->Player().progression = race_->Player().TotalGoal() - 1;
    Ludra::Core::LudraSDK::Api().Race.CompleteLevel();
    screens_->ProgressPopup(look_)->Hide();
    screens_->OnOpenRacePopup(race_);
    play(0.5);
    auto& screen = *screens_->RewardPopup(look_);
    ASSERT_TRUE(screen.IsShown());
    const engine::Bitmap shot = shoot("race_reward");
    expectLegible(shot, {&screen.titleLabel, &screen.placeLabel, &screen.rewardAmount});
    engine::testing::expectLabelsReadable(engine::testing::measureShownLabels(render(), "race reward", 1, &screen.gameObject()));
}

TEST_F(RaceScreenshot, TheIconOnTheStartScreenShowsThePlaceAndTheTimeLeft) {
    join();
    race_->Player().progression = 2;
    Ludra::Core::LudraSDK::Api().Race.ForceUpdate();
    screens_->ProgressPopup(look_)->Hide();
    play(0.3);
    auto& icon = *screens_->Icon(look_);
    ASSERT_TRUE(icon.gameObject().activeInHierarchy());
    const engine::Bitmap shot = shoot("race_icon");
    expectLegible(shot, {&icon.timer, &icon.placement});
    // Its medal and pills cover none of the start screen's cards, bars, prompt or buttons.
    const engine::testing::ScreenRect badge = engine::testing::uiRect(icon.gameObject(), kPhoneHeight);
    for (const char* name : {"StartMoneyButton", "IncomeButton", "RangeButton", "RateButton", "PriceBar", "StartPrompt",
                             "BoatsButton", "LevelPill", "MoneyPill"})
        if (const engine::GameObject* part = engine::GameObject::find(name))
            EXPECT_FALSE(badge.overlaps(engine::testing::uiRect(*part, kPhoneHeight), 2.0f)) << name;

    // An in-run offer lies over it: a tap on the offer's dimmed screen does not open the race.
    engine::GameObject* offer = engine::GameObject::find("PackOffer");
    ASSERT_NE(offer, nullptr);
    engine::Transform* panel = offer->transform().find("PackPanel");
    ASSERT_NE(panel, nullptr);
    panel->gameObject().setActive(true);
    engine::UiSystem::current()->layout();
    const glm::vec2 middle{(badge.x0 + badge.x1) * 0.5f, kPhoneHeight - (badge.y0 + badge.y1) * 0.5f};
    const auto under = engine::EventSystem::raycastAll(middle);
    ASSERT_FALSE(under.empty());
    for (const engine::Transform* at = &under.front()->transform(); at; at = at->parent())
        EXPECT_NE(&at->gameObject(), &icon.gameObject()) << "the offer takes the tap";
    panel->gameObject().setActive(false);
    engine::testing::expectLabelsReadable(engine::testing::measureShownLabels(render(), "start, race on"));
}

} // namespace
