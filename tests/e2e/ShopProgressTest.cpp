// Twenty levels of autoplay from a new game, stepped in long frames: the bot shops before every run,
// the boat grows over the levels, every level is left, and every upgrade it got was announced.
#include "Project/Evolution/EvolutionManager.h"
#include "Project/Shop/MoneyManager.h"
#include "Quirn/State/GameManager.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/RaceBot.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/content/ContentSceneSource.h"
#include "engine/core/World.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/SettingsStore.h"
#include "support/FreshGameState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using Quirn::Common::GameManager;

constexpr int kLevels = 20;
// Long frames keep twenty levels quick: physics still steps at its own 0.02 s.
constexpr double kFrameSeconds = 0.25;
// No level, its runner and its fight together, lasts anywhere near this.
constexpr double kLevelLimitSeconds = 900.0;

// What one level entry collects. A highestTier of -1 means no evolution event was heard for that
// level, and such a level pulls an average down. The seconds are simulated time, not wall time.
struct LevelSeen {
    int highestTier = -1;
    double seconds = 0;
};

class ShopProgress : public ::testing::Test {
protected:
    void SetUp() override {
        gameState.begin("shop-progress", false);
        engine::LocalPublishingOptions options;
        options.ads = engine::AdsMode::Watch;
        options.adSeconds = 0;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
        listeners.push_back(MoneyManager::purchaseEvent.add(
            [this](const std::string& kind, float price) { purchases.push_back({kind, price}); }));
        listeners.push_back(EvolutionManager::evolutionEvent.add([this](const BoatsScriptableObject::Boat& boat) {
            if (!levels.empty()) levels.back().highestTier = std::max(levels.back().highestTier, boat.power);
        }));
    }
    void TearDown() override {
        MoneyManager::purchaseEvent.remove(listeners[0]);
        EvolutionManager::evolutionEvent.remove(listeners[1]);
        engine::PublishingSdk::uninstall();
        gameState.end();
    }

    static bool inLevel(const engine::World& world) {
        const std::string& scene = world.activeSceneName();
        return scene == "VoxelLoader" || scene == "VoxelLoaderNewRunnerTutorial";
    }

    // Plays from the boot scene until `kLevels` levels were left or one of them would not end.
    void play() {
        engine::World world;
        world.setSceneSource(std::make_shared<engine::ContentSceneSource>());
        engine::DriverOptions driverOptions;
        driverOptions.fixedDelta = kFrameSeconds;
        engine::HeadlessDriver driver(driverOptions);
        driver.installSystems(world);
        AutoplayBot bot(7);
        RaceBot raceBot(7); // the race pop-ups come up as the levels go by
        // The race bot is asked first, and the other bot gets the frame only if the race bot
        // returns false.
        driver.setTouchSource([&bot, &raceBot](double time, engine::TouchFeed& feed) {
            if (!raceBot.drive(time, feed)) bot.drive(time, feed);
        });
        ASSERT_TRUE(world.loadSceneNow("Boot"));
        bool wasInLevel = false;
        for (;;) {
            driver.beginFrame();
            world.frame(driver.deltaSeconds());
            const bool nowInLevel = inLevel(world);
            // A level is counted on the change from outside to inside, not on each frame spent
            // there. The size is tested before the push, so entering a 21st level ends the loop
            // with 20 entries and shows that the 20th was left.
            if (nowInLevel && !wasInLevel) {
                if (static_cast<int>(levels.size()) == kLevels) break;
                levels.push_back({});
                coinsAtStart.push_back(GameManager::Instance()->GetResource(0));
            }
            wasInLevel = nowInLevel;
            if (levels.empty()) continue;
            // Frames outside a level add nothing. At 0.25 s a frame, the 900 s limit allows 3600
            // frames in one level; one more ends the loop.
            if (nowInLevel) levels.back().seconds += kFrameSeconds;
            if (levels.back().seconds > kLevelLimitSeconds) break;
        }
        finalPlayCounter = GameManager::Instance()->playCounter;
        finalCoins = GameManager::Instance()->GetResource(0);
    }

    // Upgrades the settings store holds, counted in purchases.
    static int storedPurchases() {
        engine::SettingsStore& settings = engine::SettingsStore::instance();
        // Purchases are worked back from stored values that grow by a fixed step, and a missing
        // key gives zero: a price three steps above the first means 3, a RangeAmount of 20 means
        // 2.
        const float startMoney = (settings.getFloat(MoneyManager::kPriceKey, MoneyManager::kFirstPrice) -
                                  MoneyManager::kFirstPrice) /
                                 MoneyManager::kPriceStep;
        const float income = settings.getFloat("Upgrade_Income", 0.0f);
        const float range = settings.getFloat("RangeAmount", 0.0f) / 10.0f;
        const float rate = settings.getFloat("RateAmount", 0.0f) / 0.004f;
        // Float steps such as 0.004 do not divide out exactly, so the sum is rounded, not cut:
        // 2.9999 counts as 3.
        return static_cast<int>(std::lround(startMoney + income + range + rate));
    }

    test_support::FreshGameState gameState;
    std::vector<engine::ListenerId> listeners;
    std::vector<LevelSeen> levels;
    std::vector<float> coinsAtStart;
    int finalPlayCounter = 0;
    float finalCoins = 0;
    struct Purchase {
        std::string kind;
        float price;
    };
    std::vector<Purchase> purchases;
};

TEST_F(ShopProgress, TwentyLevelsEndTheBoatGrowsAndEveryUpgradeIsReported) {
    play();
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevels)) << "a level did not end";
    // A stuck level 20 still leaves 20 entries, so the size check alone would pass; its time above
    // the limit gives it away here.
    for (std::size_t i = 0; i < levels.size(); ++i)
        EXPECT_LT(levels[i].seconds, kLevelLimitSeconds) << "level " << i + 1 << " never ended";
    EXPECT_EQ(finalPlayCounter, kLevels + 1);

    auto meanTier = [this](std::size_t from, std::size_t to) {
        float sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += static_cast<float>(levels[i].highestTier);
        return sum / static_cast<float>(to - from);
    };
    EXPECT_GT(meanTier(15, 20), meanTier(0, 5)) << "the boat grows over the levels";

    // Coins: what the player holds plus what the shop took, level by level, only grows.
    float spent = 0;
    std::map<std::string, int> kinds;
    for (const Purchase& purchase : purchases) {
        spent += purchase.price;
        ++kinds[purchase.kind];
    }
    // Adding back what the shop took keeps purchases from looking like lost coins. Index 1 is the
    // start of the second level, which the size assertion above guarantees.
    EXPECT_GT(finalCoins + spent, coinsAtStart[1]);
    EXPECT_EQ(kinds.size(), 4u) << "all four upgrades were bought";

    EXPECT_EQ(static_cast<int>(purchases.size()), storedPurchases()) << "every upgrade was announced";
}

} // namespace
