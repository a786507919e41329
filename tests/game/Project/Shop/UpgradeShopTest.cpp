/*
 * Drives the income, range and rate upgrades through a shop button built in code, and checks
 * coins, stored values, labels, offers and the fire of the boat. A test sets the coins and the
 * play counter, stores values if it needs any, builds the button and runs two frames before it
 * looks or taps. A tap then either takes coins or runs a zero-length ad, and the purchase reaches
 * `bought` through the listener of the base fixture. The settings store, the game manager and the
 * publishing SDK are reached through statics, so the fixture replaces or removes them between
 * runs. Stored values must be written before the button is built, since the new manager is
 * expected to pick them up.
 */
#include "ShopFixture.h"

#include "Project/Shop/IncomeManager.h"
#include "Project/Shop/RangeManager.h"
#include "Project/Shop/RateManager.h"
#include "Quirn/Contacts/QuirnOnTrigger.h"
#include "Quirn/Flow/LevelManager.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Quirn::Common::GameManager;

enum class ShopKind { Income, Range, Rate };

// The widget a shop button is built from.
struct ShopWidget {
    // These pointers own nothing: the objects belong to the world. After remove() or restart()
    // they dangle, so a test has to take a fresh widget from addButton().
    UpgradeManager* manager = nullptr;
    engine::GameObject* parent = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* coinVariant = nullptr;
    engine::GameObject* videoVariant = nullptr;
    engine::Text* level = nullptr;
    engine::Text* price = nullptr;
};

class UpgradeShop : public ShopFixture {
protected:
    // Ads are watchable by default. A test that wants another mode calls useAds() again before it
    // builds its button.
    void SetUp() override {
        ShopFixture::SetUp();
        useAds(engine::AdsMode::Watch);
        startGame();
    }
    // The SDK is installed through a static call and would outlast the fixture, so it is taken out
    // before the base tears down the course.
    void TearDown() override {
        engine::PublishingSdk::uninstall();
        ShopFixture::TearDown();
    }

    // With an ad length of zero the reward is there within the two frames a test runs after a tap.
    void useAds(engine::AdsMode mode) {
        engine::LocalPublishingOptions options;
        options.ads = mode;
        options.adSeconds = 0;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
    }

    // The game state as the boot leaves it: coins from the player file when there is one.
    void startGame() {
        engine::World::ActivationBatch batch(world); // read before anything starts
        // placeGameState() starts at 0 coins and points `coins` at the new resource; LoadGame()
        // then puts saved coins over that. After a restart `coins` therefore refers to the new
        // manager, not the destroyed one.
        placeGameState().LoadGame();
    }

    // The game closed and opened again: nothing left of the scene, the stores read back from the disk.
    void restart() {
        // The roots are copied, so destroying them cannot disturb the list this loop walks.
        const std::vector<engine::GameObject*> scene = world.roots();
        for (engine::GameObject* object : scene) engine::destroyImmediate(*object);
        // Cleared before startGame() creates the next manager, so the static no longer refers to
        // the destroyed one.
        GameManager::instance.reset();
        engine::SettingsStore::resetInstance();
        startGame();
    }

    // The counter stands for the level number. It decides whether a button is hidden and whether a
    // video may be offered, so tests set it before the widget starts.
    void playLevel(int playCounter) { GameManager::Instance()->playCounter = playCounter; }

    static engine::GameObject& child(engine::GameObject& parent, const char* name) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setParent(&parent.transform(), false);
        return object;
    }

    // Builds the button and its manager inside one batch, which ends on return, so the manager
    // does not start before its prices and references are set. With `add` the price grows by a
    // fixed amount (3000, 3500, 4000 by default); without it `increase` is a share of the current
    // price (0.5 takes 500 to 750).
    ShopWidget addButton(ShopKind kind, int firstPrice = 3000, float increase = 500, bool add = true) {
        engine::World::ActivationBatch batch(world);
        ShopWidget widget;
        widget.parent = &engine::GameObject::create("ShopButton");
        engine::GameObject& face = child(*widget.parent, "Face");
        widget.button = &face.addComponent<engine::Button>();
        widget.coinVariant = &child(face, "Coins");
        widget.videoVariant = &child(face, "Video");
        widget.level = &child(face, "Level").addComponent<engine::Text>();
        widget.price = &child(face, "Price").addComponent<engine::Text>();
        engine::GameObject& holder = engine::GameObject::create("Manager"); // beside the widget, as in the scene
        switch (kind) {
        case ShopKind::Income: widget.manager = &holder.addComponent<IncomeManager>(); break;
        case ShopKind::Range: widget.manager = &holder.addComponent<RangeManager>(); break;
        case ShopKind::Rate: widget.manager = &holder.addComponent<RateManager>(); break;
        }
        // Each cast gives null for the other kinds, so just the matching manager gets its step.
        // Both numbers must agree with the steps in kShopKinds.
        if (auto* range = dynamic_cast<RangeManager*>(widget.manager)) range->rangeIncrease = 10.0f;
        if (auto* rate = dynamic_cast<RateManager*>(widget.manager)) rate->rateIncrease = 0.004f;
        UpgradeManager& m = *widget.manager;
        m.startingLevelUpPrice = firstPrice;
        m.levelUpPriceIncrease = increase;
        m.priceIncreaseAdd = add;
        m.buttonParent = *widget.parent;
        m.button = *widget.button;
        m.priceButton = *widget.coinVariant;
        m.adButton = *widget.videoVariant;
        m.buttonLevel = *widget.level;
        m.buttonText = *widget.price;
        return widget;
    }

    // The manager sits on a root object of its own, so destroying the widget alone would leave it
    // running. Callers run frames afterwards, before they check the next button.
    static void remove(const ShopWidget& widget) {
        engine::destroy(*widget.parent);
        engine::destroy(widget.manager->gameObject());
    }
};

struct KindCase {
    ShopKind kind;
    const char* placement;
    // For income this is the same text as the placement name, which is why the gate test can store
    // its amount under PLACEMENT_NAME.
    const char* amountKey;
    const char* priceKey;
    // What one purchase adds to the stored amount.
    float step;
};

// The price keys follow no common pattern, so they are spelled out for each kind.
const KindCase kShopKinds[] = {
    {ShopKind::Income, "Upgrade_Income", "Upgrade_Income", "Upgrade_IncomeUpPrice", 1.0f},
    {ShopKind::Range, "Upgrade_Range", "RangeAmount", "RangeLevelUpPrice", 10.0f},
    {ShopKind::Rate, "Upgrade_Rate", "RateAmount", "RateLevelUpPrice", 0.004f},
};

// Follows one purchase through the label, the coins, the event and the disk: 5000 coins minus 3000
// leaves 2000, the level goes from 0 to 1 and the price from 3000 to 3500.
TEST_F(UpgradeShop, ATapWithEnoughCoinsPaysRaisesLevelAndPriceAndSurvivesARestart) {
    for (const KindCase& kind : kShopKinds) {
        SCOPED_TRACE(kind.placement);
        restart();
        engine::SettingsStore::instance().deleteAll();
        // Set after restart(), which replaces the resource behind `coins` and loads what the
        // previous kind saved.
        coins->totalAmount = 5000;
        playLevel(4);
        addBoat();
        ShopWidget widget = addButton(kind.kind);
        frames(2);
        EXPECT_EQ(widget.level->text, "Level 0");
        EXPECT_EQ(widget.price->text, "3K");
        EXPECT_TRUE(widget.coinVariant->activeSelf());

        widget.button->press();
        frames(2);
        EXPECT_FLOAT_EQ(coins->totalAmount, 2000.0f);
        EXPECT_EQ(widget.level->text, "Level 1");
        EXPECT_EQ(widget.price->text, "3.5K");
        // 2000 coins no longer reach 3500: the video is offered in their place.
        EXPECT_FALSE(widget.coinVariant->activeSelf());
        EXPECT_TRUE(widget.videoVariant->activeSelf());
        // The list grows over the three kinds, so just its last entry belongs to this tap.
        EXPECT_EQ(bought.back(), std::string(kind.placement) + " 3000");

        // The coins are not set again after this restart, so the 2000 expected below can come from
        // nowhere but the player file.
        restart();
        playLevel(4);
        addBoat();
        // The old widget's objects went with the restart; its pointers must be replaced before
        // they are used.
        widget = addButton(kind.kind);
        frames(2);
        EXPECT_FLOAT_EQ(coins->totalAmount, 2000.0f) << "the coins were saved with the upgrade";
        EXPECT_FLOAT_EQ(widget.manager->Amount(), kind.step);
        EXPECT_FLOAT_EQ(widget.manager->CurrentLevelUpPrice(), 3500.0f);
        EXPECT_EQ(widget.level->text, "Level 1");
        engine::SettingsStore& settings = engine::SettingsStore::instance();
        EXPECT_FLOAT_EQ(settings.getFloat(kind.amountKey), kind.step);
        EXPECT_FLOAT_EQ(settings.getFloat(kind.priceKey), 3500.0f);
    }
}

// In both cases the label equals the price's growth measured in steps or in first prices: (1500 -
// 500) / 500 = 2 when adding, (1125 - 500) / 500 = 1.25 with the share.
TEST_F(UpgradeShop, PricesGrowByTheStepOrByTheShareAndLabelsCountSteps) {
    struct Case {
        bool add;
        float increase;
        std::vector<float> prices;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {true, 500, {500, 1000, 1500}, {"Level 0", "Level 1", "Level 2"}},
        {false, 0.5f, {500, 750, 1125}, {"Level 0", "Level 0.5", "Level 1.25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add ? "added" : "share");
        // The previous case left its raised price in the store; without this the second case would
        // not begin at 500.
        engine::SettingsStore::instance().deleteAll();
        playLevel(1);
        ShopWidget widget = addButton(ShopKind::Income, 500, c.increase, c.add);
        frames(2);
        for (std::size_t i = 0; i < c.prices.size(); ++i) {
            EXPECT_FLOAT_EQ(widget.manager->CurrentLevelUpPrice(), c.prices[i]);
            EXPECT_EQ(widget.level->text, c.labels[i]);
            // The free grant needs no coins, so the prices can climb without funding them. The
            // checks come before it, so the first entry of each list is the untouched state.
            widget.manager->IncreaseUpgrade(IncomeManager::PLACEMENT_NAME);
            frames(2);
        }
        remove(widget);
        frames(1);
    }
}

TEST_F(UpgradeShop, ButtonsAreHiddenInTheirEarlyLevels) {
    struct Case {
        ShopKind kind;
        int lastHidden; // 0: never
    };
    // Income shows from level 1, range from level 2 and rate from level 3.
    for (const Case& c : {Case{ShopKind::Income, 0}, Case{ShopKind::Range, 1}, Case{ShopKind::Rate, 2}}) {
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            playLevel(level);
            ShopWidget widget = addButton(c.kind);
            frames(2);
            const bool hidden = level <= c.lastHidden;
            // A hidden button is both scaled to zero and inactive, and its offer says so too; the
            // three must agree.
            EXPECT_EQ(widget.parent->transform().localScale().x, hidden ? 0.0f : 1.0f);
            EXPECT_EQ(widget.parent->activeSelf(), !hidden);
            EXPECT_EQ(widget.manager->CurrentOffer() == MoneyManager::Offer::Hidden, hidden);
            remove(widget);
            frames(1);
        }
    }
}

// 100 coins never reach the first price of 3000, so the level alone decides between a greyed
// button and a video.
TEST_F(UpgradeShop, TooFewCoinsOfferTheVideoFromLevelFourAndItGivesTheUpgradeFree) {
    coins->totalAmount = 100;
    playLevel(3);
    ShopWidget early = addButton(ShopKind::Income);
    frames(2);
    // A video is available, but in level 3 it only shows greyed.
    EXPECT_EQ(early.manager->CurrentOffer(), MoneyManager::Offer::Unavailable);
    EXPECT_TRUE(early.videoVariant->activeSelf());
    EXPECT_FALSE(early.button->interactable);
    remove(early);

    playLevel(4);
    ShopWidget widget = addButton(ShopKind::Income);
    frames(2);
    EXPECT_EQ(widget.manager->CurrentOffer(), MoneyManager::Offer::Video);
    EXPECT_TRUE(widget.button->interactable);
    // The tap takes the video path: no coins leave, and the purchase is recorded with price 0.
    widget.button->press();
    frames(2);
    EXPECT_FLOAT_EQ(coins->totalAmount, 100.0f);
    EXPECT_FLOAT_EQ(widget.manager->Amount(), 1.0f);
    EXPECT_EQ(widget.level->text, "Level 1");
    EXPECT_EQ(bought, std::vector<std::string>{"Upgrade_Income 0"});

    widget.manager->IncreaseUpgrade("Upgrade_Range"); // another button's video
    // MoneyManager::IncreaseMoney differs here: it accepts its own name in lower case.
    widget.manager->IncreaseUpgrade("upgrade_income"); // the name must match exactly
    EXPECT_FLOAT_EQ(widget.manager->Amount(), 1.0f);
}

TEST_F(UpgradeShop, WithoutAVideoATapWithTooFewCoinsDoesNothing) {
    useAds(engine::AdsMode::None);
    coins->totalAmount = 100;
    // Level 6 is past the level limit for videos, so the missing ad is what makes the offer
    // unavailable.
    playLevel(6);
    ShopWidget widget = addButton(ShopKind::Range);
    frames(2);
    EXPECT_EQ(widget.manager->CurrentOffer(), MoneyManager::Offer::Unavailable);
    widget.manager->BuyUpgrade();
    frames(2);
    EXPECT_FLOAT_EQ(widget.manager->Amount(), 0.0f);
    EXPECT_TRUE(bought.empty());
}

// What a damaged store says about an upgrade: a price no game could set is the first price again, and an
// amount that is not a plausible level is no upgrade (an endless income would make gates pay endlessly).
TEST_F(UpgradeShop, StoredPricesAndAmountsNoGameCouldHoldAreReplaced) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (const KindCase& kind : kShopKinds) {
        for (const float damaged : {infinity, -infinity, std::numeric_limits<float>::quiet_NaN(), -1e30f}) {
            SCOPED_TRACE(std::string(kind.placement) + " " + std::to_string(damaged));
            engine::SettingsStore& settings = engine::SettingsStore::instance();
            // Both keys are overwritten on each pass, so the good values stored by the previous
            // purchase cannot hide the damage.
            settings.setFloat(kind.amountKey, damaged);
            settings.setFloat(kind.priceKey, damaged);
            coins->totalAmount = 5000;
            playLevel(4);
            // Opened before the button exists, because the warnings come while the manager reads
            // its stored values.
            engine::LogCapture capture;
            ShopWidget widget = addButton(kind.kind);
            frames(2);
            EXPECT_FLOAT_EQ(widget.manager->Amount(), 0.0f);
            EXPECT_FLOAT_EQ(widget.manager->CurrentLevelUpPrice(), 3000.0f);
            EXPECT_EQ(widget.level->text, "Level 0");
            // At least one warning for the amount and one for the price.
            EXPECT_GE(capture.count(engine::LogLevel::Warning), 2);
            widget.button->press();
            frames(2);
            EXPECT_FLOAT_EQ(coins->totalAmount, 2000.0f);
            // The purchase counts from the replaced amount, 0 plus one step, and so stores a
            // finite number over the damage.
            EXPECT_FLOAT_EQ(settings.getFloat(kind.amountKey), kind.step);
            remove(widget);
            frames(1);
        }
    }
}

TEST_F(UpgradeShop, WithASettingsStoreThatCannotOpenNoUpgradeIsSoldOrOffered) {
    // The store is dropped first, so that the next use has to open it anew and finds a folder
    // where its file should be.
    engine::SettingsStore::resetInstance();
    std::filesystem::create_directories(engine::DataFolder::path() / "settings.db");
    for (const KindCase& kind : kShopKinds) {
        SCOPED_TRACE(kind.placement);
        coins->totalAmount = 5000;
        // With 5000 coins and level 6 both coins and a video would normally do, so the store is
        // the one thing left to stop the sale.
        playLevel(6);
        ShopWidget widget = addButton(kind.kind);
        frames(2);
        EXPECT_EQ(widget.manager->CurrentOffer(), MoneyManager::Offer::Unavailable);
        EXPECT_FALSE(widget.button->interactable);
        // Opened after the button has started, so the warning found below belongs to the refused
        // tap.
        engine::LogCapture capture;
        widget.manager->BuyUpgrade(); // as a tap that arrives anyway
        frames(2);
        EXPECT_FLOAT_EQ(coins->totalAmount, 5000.0f);
        EXPECT_FLOAT_EQ(widget.manager->Amount(), 0.0f);
        EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "cannot be opened"));
        remove(widget);
        frames(1);
    }
    EXPECT_TRUE(bought.empty());
}

TEST_F(UpgradeShop, TheStoredUpgradesShapeTheNextRunsFire) {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    settings.setFloat("RangeAmount", 20.0f);  // two purchases
    settings.setFloat("RateAmount", 0.008f); // two purchases
    playLevel(5);
    RunnerShooter& shooter = addBoat();
    shooter.shootCooldown = 0.4f;
    addButton(ShopKind::Range);
    addButton(ShopKind::Rate);
    frames(2);
    // A range amount of 20 lengthens the shot's life by 0.2, and a rate amount of 0.008 shortens
    // the interval by 0.04, five times the amount.
    EXPECT_NEAR(shooter._lifeTimeIncrease, 0.2f, 1e-5f);
    EXPECT_NEAR(shooter.FireInterval(), 0.4f - 0.04f, 1e-5f);
}

TEST_F(UpgradeShop, APurchaseBeforeTheRunAddsOneStepNotTheWholeAmountAgain) {
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    settings.setFloat("RangeAmount", 10.0f);
    settings.setFloat("RangeLevelUpPrice", 3500.0f);
    settings.setFloat("RateAmount", 0.004f);
    settings.setFloat("RateLevelUpPrice", 3500.0f);
    playLevel(5);
    RunnerShooter& shooter = addBoat();
    shooter.shootCooldown = 0.4f;
    ShopWidget range = addButton(ShopKind::Range);
    ShopWidget rate = addButton(ShopKind::Rate);
    frames(2);
    // The run already holds one step of each: 0.1 of life and 0.02 off the interval. One more step
    // gives 0.2 and 0.36; adding the new total instead would give 0.3 and 0.34.
    range.manager->IncreaseUpgrade(RangeManager::PLACEMENT_NAME);
    rate.manager->IncreaseUpgrade(RateManager::PLACEMENT_NAME);
    // This run now fires as the next run will.
    EXPECT_NEAR(shooter._lifeTimeIncrease, 0.2f, 1e-5f);
    EXPECT_NEAR(shooter.FireInterval(), 0.36f, 1e-5f);
}

// Nine purchases put the price at 3000 + 9 * 500 = 7500 and the amount at 9 * 0.004 = 0.036. The
// tenth leaves 2500 coins and stores 0.04.
TEST_F(UpgradeShop, ARatePurchaseBeyondLevelNineCostsAndIsStoredButAddsNothingToThisRun) {
    coins->totalAmount = 10000;
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    settings.setFloat("RateAmount", 0.036f);
    settings.setFloat("RateLevelUpPrice", 7500.0f); // level 9
    playLevel(8);
    RunnerShooter& shooter = addBoat();
    shooter.shootCooldown = 0.4f;
    ShopWidget rate = addButton(ShopKind::Rate);
    frames(2);
    // Taken after the stored upgrade has been applied, so the comparison shows just what the
    // purchase itself changes.
    const float interval = shooter.FireInterval();
    rate.manager->BuyUpgrade();
    EXPECT_FLOAT_EQ(coins->totalAmount, 2500.0f);
    EXPECT_NEAR(settings.getFloat("RateAmount"), 0.04f, 1e-6f);
    EXPECT_FLOAT_EQ(shooter.FireInterval(), interval);
}

TEST_F(UpgradeShop, IncomeMakesMoneyGatesPayMore) {
    engine::SettingsStore::instance().setFloat(IncomeManager::PLACEMENT_NAME, 4.0f);
    playLevel(5);
    addButton(ShopKind::Income);
    frames(2);
    // An income amount of 4 gives a multiplier of 1.1, so the gate's 1000 is paid as 1100.
    EXPECT_FLOAT_EQ(IncomeManager::SceneMultiplier(), 1.1f);
    std::vector<float> paid;
    const auto listener = Quirn::Common::QuirnOnTrigger::gateEnterEvent.add([&](float m) { paid.push_back(m); });
    Gate& gate = addGate<Gate>(0, 12, 1000);
    addBoat({0, 0, 0}, true);
    seconds(2.0);
    EXPECT_EQ(paid, std::vector<float>{1100.0f});
    // The event is static and the listener holds a reference to the local `paid`, so it must go
    // before the test returns.
    Quirn::Common::QuirnOnTrigger::gateEnterEvent.remove(listener);
    (void)gate;
}

} // namespace
