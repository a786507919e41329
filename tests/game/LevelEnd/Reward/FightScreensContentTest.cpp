// The shipped fight screens driven the way a player (or the bot) does: by tapping the named buttons.
#include "RewardFixture.h"

#include "LevelEnd/BoatHealth/Revive.h"
#include "LevelEnd/Reward/FinishUI.h"
#include "LevelEnd/Reward/MultiplyLevelEndMoney.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include <vector>

namespace {

// Loads the template from disk instead of building screens in code, so a renamed button or a lost
// component in the JSON fails here. The two static events are recorded in vectors, so their sizes
// tell how often the level was left and how often a claim was paid.
class FightScreensContent : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        world.addSystem(std::make_unique<engine::UiSystem>(world));
        world.addSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Silent));
        // Both listeners are added before the assertions below: a fatal failure in SetUp skips the
        // test body but still runs TearDown, which removes these two ids.
        left = FinishUI::levelLeftEvent.add([this](const std::string& screen) { screensLeftFrom.push_back(screen); });
        multiplied = MultiplyLevelEndMoney::multipliedEvent.add([this](float m, float, float) { multipliers.push_back(m); });
        addCoinsManager();
        auto screens = engine::Template::load("templates/fight/fight_screens.json");
        ASSERT_TRUE(screens);
        {
            engine::World::ActivationBatch batch(world);
            finish = engine::instantiate(screens).getComponent<FinishUI>();
        }
        frames(1);
        ASSERT_NE(finish, nullptr);
    }
    void TearDown() override {
        // The events are static and the lambdas hold this fixture's address, so they must be gone
        // before the fixture is destroyed, or the next test's event would call into a dead object.
        FinishUI::levelLeftEvent.remove(left);
        MultiplyLevelEndMoney::multipliedEvent.remove(multiplied);
        RewardFixture::TearDown();
    }
    // Taps the active, interactable button of that name; false when there is none to tap.
    bool tap(const char* name) {
        engine::GameObject* object = engine::GameObject::find(name);
        if (!object) return false;
        auto* button = object->getComponent<engine::Button>();
        if (!button || !button->isInteractable()) return false;
        button->press();
        return true;
    }

    FinishUI* finish = nullptr;
    std::vector<std::string> screensLeftFrom;
    std::vector<float> multipliers;
    engine::ListenerId left, multiplied;
};

TEST_F(FightScreensContent, ClaimingOnTheRewardScreenPaysTheSweptMultiplierAndLeavesOnce) {
    earn(1500);
    finish->ActivateWinningUI(true);
    seconds(finish->winDelay + 1.2); // the screen opens, and the crosshair sweeps in over the bar
    ASSERT_TRUE(tap("ClaimButton"));
    // No frame passes between the two taps, so the lock has to be set inside the press itself, not
    // on a later update.
    EXPECT_FALSE(tap("ClaimButton")) << "locked once claimed";
    seconds(3.0);
    ASSERT_EQ(multipliers.size(), 1u);
    // Where the crosshair stops depends on the sweep's timing, so the test pins only a lower bound
    // and then takes the reported multiplier as the expected one.
    EXPECT_GE(multipliers[0], 2.0f);
    // The level money was already credited by earn, so the claim adds only the difference. With a
    // multiplier of 2 the balance goes 10000, 11500, then 13000, not 14500.
    EXPECT_FLOAT_EQ(coins(), kCoinsAtStart + 1500 * multipliers[0]);
    EXPECT_EQ(levelManager->leaves, 1);
    EXPECT_EQ(screensLeftFrom, std::vector<std::string>{FinishUI::kRewardScreen});
    EXPECT_FALSE(engine::GameObject::find("Crosshair")) << "the claim removed the crosshair";
}

TEST_F(FightScreensContent, NoThanksLeavesWithTheLevelMoneyOnly) {
    earn(800);
    finish->ActivateWinningUI(true);
    seconds(finish->winDelay + 0.6);
    ASSERT_TRUE(tap("NoThanksButton"));
    seconds(2.0);
    EXPECT_TRUE(multipliers.empty());
    EXPECT_FLOAT_EQ(coins(), kCoinsAtStart + 800);
    EXPECT_EQ(screensLeftFrom, std::vector<std::string>{FinishUI::kRewardScreen});
}

TEST_F(FightScreensContent, TheLosingScreenRevivesThroughTheVideoOrContinuesOut) {
    int revives = 0;
    auto revived = Revive::reviveEvent.add([&revives] { ++revives; });
    finish->ActivateLoosingUI();
    frames(1);
    ASSERT_TRUE(tap("ReviveButton"));
    frames(2);
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(engine::GameObject::find("ReviveButton")) << "the losing screen closed";
    finish->ActivateLoosingUI(); // sunk again
    frames(1);
    ASSERT_TRUE(tap("ContinueButton"));
    // The result is ignored on purpose: the button may or may not still take a tap here, and what
    // counts is the single leave checked below.
    tap("ContinueButton"); // a second tap while the level is already being left
    frames(2);
    Revive::reviveEvent.remove(revived);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(levelManager->leaves, 1);
    EXPECT_EQ(screensLeftFrom, std::vector<std::string>{FinishUI::kLoseScreen});
}

TEST_F(FightScreensContent, WithNoVideosTheReviveButtonIsShownButCannotBeTapped) {
    // Comes after SetUp has loaded the screens but before the losing screen opens, so the button
    // must follow the ads available when it is shown, not those at load time.
    useAds(engine::AdsMode::None);
    finish->ActivateLoosingUI();
    frames(1);
    // tap also returns false for a button that isn't found, so this check is needed to tell a
    // locked button from an absent one.
    ASSERT_NE(engine::GameObject::find("ReviveButton"), nullptr);
    EXPECT_FALSE(tap("ReviveButton"));
    EXPECT_TRUE(tap("ContinueButton"));
}

} // namespace
