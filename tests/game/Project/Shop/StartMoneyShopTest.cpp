#include "ShopFixture.h"

#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/SaveLoadSystem.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using Quirn::Common::GameManager;

class StartMoneyShop : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        placeGameState();
    }
};

TEST_F(StartMoneyShop, ABuyPaysThePriceRaisesItAndTheNextRunsStartMoney) {
    coins->totalAmount = 12000;
    {
        engine::World::ActivationBatch batch(world);
        // Added without a stored start amount, so the manager begins with its defaults: 24000
        // money and a price of 5000.
        engine::GameObject::create("RunMoney").addComponent<MoneyManager>();
    }
    frames(1);
    auto* shop = engine::findObjectOfType<MoneyManager>();
    EXPECT_FLOAT_EQ(shop->CurrentLevelUpPrice(), 5000.0f);
    shop->BuyStartMoney();
    EXPECT_FLOAT_EQ(coins->totalAmount, 7000.0f);
    EXPECT_FLOAT_EQ(shop->CurrentMoney(), 34000.0f);
    // Each buy adds 500 to the price and 10000 to the money: 12000 - 5000 - 5500 leaves 1500
    // coins, and the third price is 6000.
    EXPECT_FLOAT_EQ(shop->CurrentLevelUpPrice(), 5500.0f);
    shop->BuyStartMoney();
    EXPECT_FLOAT_EQ(coins->totalAmount, 1500.0f);
    shop->BuyStartMoney(); // 1500 coins do not reach 6000: nothing is paid or given
    EXPECT_FLOAT_EQ(coins->totalAmount, 1500.0f);
    EXPECT_FLOAT_EQ(shop->CurrentMoney(), 44000.0f);
    EXPECT_EQ(bought, (std::vector<std::string>{"Upgrade_Price 5000", "Upgrade_Price 5500"}));

    // The coins were saved with the upgrade, at once.
    auto saved = Quirn::Common::SaveLoadSystem::LoadPlayer();
    // Stops here when nothing was saved, because the next line reads through the result.
    ASSERT_TRUE(saved);
    EXPECT_FLOAT_EQ(saved->resource, 1500.0f);
    engine::SettingsStore& settings = engine::SettingsStore::instance();
    EXPECT_FLOAT_EQ(settings.getFloat(MoneyManager::kStartMoneyKey), 44000.0f);
    EXPECT_FLOAT_EQ(settings.getFloat(MoneyManager::kPriceKey), 6000.0f);
}

TEST_F(StartMoneyShop, ABuyDuringTheRunDoesNotCarryTheGatesMoneyIntoTheNextStart) {
    coins->totalAmount = 5000;
    MoneyManager& shop = addMoneyManager(24000);
    frames(1);
    shop.AddMoney(30000); // a gate
    shop.BuyStartMoney();
    // 24000 + 30000 + 10000 for this run. The stored start amount gets only the purchased 10000 on
    // top of 24000, without the gate's share.
    EXPECT_FLOAT_EQ(shop.CurrentMoney(), 64000.0f);
    EXPECT_FLOAT_EQ(engine::SettingsStore::instance().getFloat(MoneyManager::kStartMoneyKey), 34000.0f);
}

TEST_F(StartMoneyShop, TheVideoRewardGivesItFreeForItsOwnPlacementOnly) {
    MoneyManager& shop = addMoneyManager(24000);
    frames(1);
    shop.IncreaseMoney("Upgrade_Range");
    EXPECT_FLOAT_EQ(shop.CurrentMoney(), 24000.0f);
    // Letter case does not matter for this placement name, while another placement's reward is
    // ignored. The free upgrade still raises the price, and it is announced with a price of 0.
    shop.IncreaseMoney("upgrade_price");
    EXPECT_FLOAT_EQ(shop.CurrentMoney(), 34000.0f);
    EXPECT_FLOAT_EQ(shop.CurrentLevelUpPrice(), 5500.0f);
    EXPECT_FLOAT_EQ(coins->totalAmount, 0.0f);
    EXPECT_EQ(bought, std::vector<std::string>{"Upgrade_Price 0"});
}

// Stored money no game could have written: the run starts at the default with a warning, and a purchase
// stores a finite amount again rather than writing the damage back.
TEST_F(StartMoneyShop, StoredMoneyNoGameCouldHoldStartsTheRunAtTheDefault) {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (const float damaged : {infinity, -infinity, std::numeric_limits<float>::quiet_NaN(), -1e30f, 1e30f}) {
        engine::SettingsStore& settings = engine::SettingsStore::instance();
        settings.setFloat(MoneyManager::kStartMoneyKey, damaged);
        settings.setFloat(MoneyManager::kPriceKey, damaged);
        coins->totalAmount = 6000;
        engine::LogCapture capture;
        MoneyManager* shop = nullptr;
        {
            engine::World::ActivationBatch batch(world);
            shop = &engine::GameObject::create("RunMoney").addComponent<MoneyManager>();
        }
        frames(1);
        EXPECT_FLOAT_EQ(shop->CurrentMoney(), MoneyManager::kDefaultStartMoney) << damaged;
        EXPECT_FLOAT_EQ(shop->CurrentLevelUpPrice(), MoneyManager::kFirstPrice) << damaged;
        EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "\"StartMoney\"")) << damaged;
        EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "\"LevelUpPrice\"")) << damaged;
        EXPECT_FALSE(settings.hasKey(MoneyManager::kStartMoneyKey)) << "the damage is gone from the store";
        shop->BuyStartMoney();
        EXPECT_FLOAT_EQ(coins->totalAmount, 1000.0f) << damaged;
        EXPECT_FLOAT_EQ(settings.getFloat(MoneyManager::kStartMoneyKey), 34000.0f) << damaged;
        EXPECT_FLOAT_EQ(settings.getFloat(MoneyManager::kPriceKey), 5500.0f) << damaged;
        engine::destroyImmediate(shop->gameObject());
    }
}

// The purchase saves the player file with the coins; a save that cannot be written (a folder in the
// file's place, a full disk) must not end the game, and the next save writes both.
TEST_F(StartMoneyShop, APurchaseWhosePlayerFileCannotBeWrittenGoesOnAndIsSavedLater) {
    coins->totalAmount = 12000;
    MoneyManager& shop = addMoneyManager(24000);
    frames(1);
    std::filesystem::create_directories(Quirn::Common::SaveLoadSystem::PlayerPath());
    engine::LogCapture capture;
    EXPECT_NO_THROW(shop.BuyStartMoney());
    EXPECT_FLOAT_EQ(coins->totalAmount, 7000.0f);
    EXPECT_FLOAT_EQ(shop.CurrentMoney(), 34000.0f);
    EXPECT_EQ(bought, std::vector<std::string>{"Upgrade_Price 5000"});
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Failed saving the player file"));

    std::filesystem::remove(Quirn::Common::SaveLoadSystem::PlayerPath());
    shop.BuyStartMoney();
    ASSERT_TRUE(Quirn::Common::SaveLoadSystem::LoadPlayer());
    EXPECT_FLOAT_EQ(Quirn::Common::SaveLoadSystem::LoadPlayer()->resource, 1500.0f);
}

// A settings store that cannot be opened (a folder in its place; a data folder path too long for SQLite)
// would take the coins for an upgrade it never keeps: the tap is refused with a warning instead.
TEST_F(StartMoneyShop, AnUpgradeTheSettingsCannotKeepIsRefusedAndTakesNoCoins) {
    engine::SettingsStore::resetInstance();
    std::filesystem::create_directories(engine::DataFolder::path() / "settings.db");
    coins->totalAmount = 12000;
    GameManager::Instance()->playCounter = 5;
    MoneyManager* shop = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        shop = &engine::GameObject::create("RunMoney").addComponent<MoneyManager>();
    }
    frames(1);
    engine::LogCapture capture;
    shop->BuyStartMoney();
    EXPECT_FLOAT_EQ(coins->totalAmount, 12000.0f);
    EXPECT_FLOAT_EQ(shop->CurrentMoney(), MoneyManager::kDefaultStartMoney);
    EXPECT_TRUE(bought.empty());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "cannot be opened"));
    EXPECT_EQ(shop->CurrentOffer(), MoneyManager::Offer::Unavailable) << "shown greyed, with no video either";
}

} // namespace
