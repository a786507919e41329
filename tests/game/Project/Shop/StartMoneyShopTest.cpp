#include "ShopFixture.h"

#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/SaveLoadSystem.h"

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
        engine::GameObject::create("RunMoney").addComponent<MoneyManager>();
    }
    frames(1);
    auto* shop = engine::findObjectOfType<MoneyManager>();
    EXPECT_FLOAT_EQ(shop->CurrentLevelUpPrice(), 5000.0f);
    shop->BuyStartMoney();
    EXPECT_FLOAT_EQ(coins->totalAmount, 7000.0f);
    EXPECT_FLOAT_EQ(shop->CurrentMoney(), 34000.0f);
    EXPECT_FLOAT_EQ(shop->CurrentLevelUpPrice(), 5500.0f);
    shop->BuyStartMoney();
    EXPECT_FLOAT_EQ(coins->totalAmount, 1500.0f);
    shop->BuyStartMoney(); // 1500 coins do not reach 6000: nothing is paid or given
    EXPECT_FLOAT_EQ(coins->totalAmount, 1500.0f);
    EXPECT_FLOAT_EQ(shop->CurrentMoney(), 44000.0f);
    EXPECT_EQ(bought, (std::vector<std::string>{"Upgrade_Price 5000", "Upgrade_Price 5500"}));

    // The coins were saved with the upgrade, at once.
    auto saved = Quirn::Common::SaveLoadSystem::LoadPlayer();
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
    EXPECT_FLOAT_EQ(shop.CurrentMoney(), 64000.0f);
    EXPECT_FLOAT_EQ(engine::SettingsStore::instance().getFloat(MoneyManager::kStartMoneyKey), 34000.0f);
}

TEST_F(StartMoneyShop, TheVideoRewardGivesItFreeForItsOwnPlacementOnly) {
    MoneyManager& shop = addMoneyManager(24000);
    frames(1);
    shop.IncreaseMoney("Upgrade_Range");
    EXPECT_FLOAT_EQ(shop.CurrentMoney(), 24000.0f);
    shop.IncreaseMoney("upgrade_price");
    EXPECT_FLOAT_EQ(shop.CurrentMoney(), 34000.0f);
    EXPECT_FLOAT_EQ(shop.CurrentLevelUpPrice(), 5500.0f);
    EXPECT_FLOAT_EQ(coins->totalAmount, 0.0f);
    EXPECT_EQ(bought, std::vector<std::string>{"Upgrade_Price 0"});
}

} // namespace
