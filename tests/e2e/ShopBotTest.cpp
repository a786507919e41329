/*
 * Checks how autoplay shops and steers. The shop tests set the coins and play counter by hand,
 * call ShopBot::beforeRun with or without the start prompt, and judge it by the coins left and the
 * purchases recorded. The steering tests need no world: they hand cube lists to CubeColumnPicker,
 * through the static pick or through steerFor, which remembers between calls.
 */
#include "../game/Project/Shop/ShopFixture.h"

#include "app/autoplay/CubeColumnPicker.h"
#include "app/autoplay/ShopBot.h"
#include "Project/Shop/IncomeManager.h"
#include "Project/Shop/RangeManager.h"
#include "Project/Shop/RateManager.h"
#include "Quirn/Flow/LevelManager.h"

#include <string>
#include <vector>

namespace {

using Quirn::Common::GameManager;

class ShopBotTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        placeGameState(12000);
    }

    // The four buttons, added in an order the bot must not follow.
    void addShop() {
        // The batch stays open until the function returns, so price and button parent are set on
        // all three upgrades before it closes.
        engine::World::ActivationBatch batch(world);
        // Rate, Range, Income is the reverse of the bot's buying order.
        for (UpgradeManager* upgrade : std::vector<UpgradeManager*>{
                 &engine::GameObject::create("Rate").addComponent<RateManager>(),
                 &engine::GameObject::create("Range").addComponent<RangeManager>(),
                 &engine::GameObject::create("Income").addComponent<IncomeManager>()}) {
            upgrade->startingLevelUpPrice = 3000;
            upgrade->buttonParent = upgrade->gameObject();
        }
    }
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
    // The call made during the run has not used up this level's purchase: the first call here pays
    // 5000 and raises the money by 10000, and the second changes nothing.
    ShopBot::beforeRun(true);
    ShopBot::beforeRun(true);
    EXPECT_FLOAT_EQ(coins->totalAmount, 7000.0f);
    EXPECT_FLOAT_EQ(shop.CurrentMoney(), 34000.0f);
}

TEST_F(ShopBotTest, BuysTheFourUpgradesInItsOrderWhileTheCoinsLast) {
    coins->totalAmount = 12000;
    GameManager::Instance()->playCounter = 3;
    addShop();
    addMoneyManager(24000);
    frames(2);
    ShopBot::beforeRun(true);
    // 5000 + 3000 + 3000 leave 1000: rate is not reached, and level 3 offers no video.
    EXPECT_EQ(bought, (std::vector<std::string>{"Upgrade_Price 5000", "Upgrade_Income 3000", "Upgrade_Range 3000"}));
    EXPECT_FLOAT_EQ(coins->totalAmount, 1000.0f);
}

using Cube = CubeColumnPicker::Cube;

TEST(CubeColumnPicker, SteersForTheColumnWithTheLeastNumberAheadOfTheFiringPoint) {
    struct Case {
        const char* what;
        std::vector<Cube> cubes;
        float boatX;
        float expected;
    };
    // A cube is its column's x, its position along the course and its health; the firing point is
    // at 10. In the first case -1.4 sums to 1 + 9 = 10 and 1.4 to 3 + 3 = 6, so 1.4 wins. In the
    // tie, 4.2 lies 1.2 from the boat at 3.0, and 1.4 lies 1.6 away.
    const std::vector<Case> cases = {
        {"the weakest sum, not the weakest first cube",
         {{-1.4f, 20, 1}, {-1.4f, 25, 9}, {1.4f, 20, 3}, {1.4f, 25, 3}},
         -1.4f,
         1.4f},
        {"cubes behind the firing point count for nothing",
         {{-1.4f, 5, 50}, {-1.4f, 20, 1}, {1.4f, 20, 4}},
         1.4f,
         -1.4f},
        {"a tie goes to the column nearest the boat",
         {{-4.2f, 20, 2}, {1.4f, 20, 2}, {4.2f, 20, 2}},
         3.0f,
         4.2f},
        {"a column seen only behind the boat is an open lane",
         {{-1.4f, 5, 3}, {1.4f, 20, 1}},
         1.4f,
         -1.4f},
        {"nothing ahead: keep the course", {{-1.4f, 5, 3}}, 0.7f, 0.7f},
        {"no cubes at all", {}, -2.0f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(CubeColumnPicker::pick(c.cubes, {}, c.boatX, 10.0f), c.expected);
    }
}

TEST(CubeColumnPicker, RemembersAColumnWhoseCubesAllBurst) {
    CubeColumnPicker picker;
    std::vector<Cube> strip = {{-1.4f, 20, 1}, {1.4f, 20, 6}, {4.2f, 20, 8}};
    EXPECT_FLOAT_EQ(picker.steerFor(strip, 0.0f, 10.0f), -1.4f);
    strip.erase(strip.begin()); // the weak cube burst and left the scene
    // After the erase, index 0 is the cube at 1.4. It is now the weakest one left, yet the emptied
    // column must still win.
    strip[0].health = 5;
    EXPECT_FLOAT_EQ(picker.steerFor(strip, -1.4f, 10.0f), -1.4f);
    // With the emptied column forgotten, 5 at 1.4 beats 8 at 4.2.
    picker.reset();
    EXPECT_FLOAT_EQ(picker.steerFor(strip, -1.4f, 10.0f), 1.4f);
}

} // namespace
