#include "../game/Project/CourseFixture.h"
#include "support/QuietLevelManager.h"

#include "app/autoplay/ShopBot.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/Resource.h"

namespace {

using Quirn::Common::GameManager;
using Quirn::Common::Resource;

class ShopBotTest : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        engine::World::ActivationBatch batch(world);
        auto& game = engine::GameObject::create("GameManager");
        coins = &game.addComponent<Resource>();
        coins->totalAmount = 12000;
        game.addComponent<GameManager>().resources = std::vector<engine::Ref<Resource>>{engine::Ref<Resource>(*coins)};
        engine::GameObject::create("LevelManager").addComponent<QuietLevelManager>();
    }
    Resource* coins = nullptr;
};

TEST_F(ShopBotTest, BuysOncePerLevelWhileTheStartPromptShowsAndOnlyWhereTheButtonIsShown) {
    GameManager::Instance()->playCounter = 2; // the start-money button is hidden in levels 1 and 2
    MoneyManager& shop = addMoneyManager(24000);
    frames(1);
    ShopBot::beforeRun(true);
    EXPECT_FLOAT_EQ(coins->totalAmount, 12000.0f);

    GameManager::Instance()->playCounter = 3;
    ShopBot::beforeRun(false); // the run is on: no shopping
    EXPECT_FLOAT_EQ(coins->totalAmount, 12000.0f);
    ShopBot::beforeRun(true);
    ShopBot::beforeRun(true);
    EXPECT_FLOAT_EQ(coins->totalAmount, 7000.0f);
    EXPECT_FLOAT_EQ(shop.CurrentMoney(), 34000.0f);
}

} // namespace
