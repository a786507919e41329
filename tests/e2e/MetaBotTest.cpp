// The meta bot at a level's opening screens: it claims a rank it can reach, and leaves a rank screen
// that another screen covers (an offer opened at the same level start) to the bot that answers that one,
// rather than waiting on it with the other bots' fingers held.
#include "app/autoplay/MetaBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/TouchFeed.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "meta/Ranks/RankUpUI.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MetaBotScreens : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::setScreenSize(1080, 1920);
        engine::LocalPublishingOptions options;
        options.adSeconds = 0;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
        world.addSystem(std::make_unique<engine::UiSystem>(world));
        canvas = &engine::GameObject::create("Canvas");
        canvas->addComponent<engine::Canvas>();
        // The rank screen offering its video claim, as when a rank is due.
        engine::GameObject& screen = panel("RankUp", {1080, 1920});
        RankUpUI& rank = screen.addComponent<RankUpUI>();
        rank.setEnabled(false); // held as it is: with no rank ladder here it would close itself
        engine::GameObject& claim = panel("ClaimAds", {400, 150}, &screen);
        rank.claimButtonAds = &claim.addComponent<engine::Button>();
        world.frame(kFrame);
    }
    void TearDown() override { engine::PublishingSdk::uninstall(); }

    engine::GameObject& panel(const char* name, glm::vec2 size, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setParent(&(parent ? *parent : *canvas).transform(), false);
        engine::ensureRectTransform(object).sizeDelta = size;
        object.addComponent<engine::Image>();
        return object;
    }
    // Frames for `seconds`; whether the bot held the screen in every one of them.
    bool busyFor(double seconds) {
        bool busy = true;
        for (double t = 0; t < seconds; t += kFrame) {
            time += kFrame;
            busy = bot.drive(time, feed) && busy;
            feed.publishFrame();
            world.frame(kFrame);
        }
        return busy;
    }

    static constexpr double kFrame = 1.0 / 60.0;
    engine::World world;
    engine::GameObject* canvas = nullptr;
    engine::TouchFeed feed;
    MetaBot bot{3};
    double time = 0;
};

TEST_F(MetaBotScreens, ARankItCanReachIsClaimedWithTheOtherFingersHeld) {
    EXPECT_TRUE(busyFor(1.5));
    EXPECT_GE(bot.claims(), 1);
}

TEST_F(MetaBotScreens, ARankScreenUnderAnOfferLeavesTheOfferToTheOtherBots) {
    panel("PackOffer", {1080, 1920}); // laid over the rank screen
    world.frame(kFrame);
    EXPECT_FALSE(bot.drive(time, feed));
    EXPECT_EQ(bot.claims(), 0);
}

} // namespace
