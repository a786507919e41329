/*
 * Collecting a coin must credit resource 0 of the game manager a single time, and a coin with no
 * coins manager to credit must still switch itself off and log a warning. The fixture creates the
 * game manager in the test's own world. A test that wants the credit adds the coins manager and
 * runs a frame before it calls Collect directly, without any collision.
 */
#include "Quirn/Coins/CoinsManager.h"
#include "support/GameHolder.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/Resource.h"
#include "Project/Course/CoinPickup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using Quirn::Common::GameManager;

class RunnerCoins : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::createGameManager(world);
    }

    void addCoinsManager() {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& level = engine::GameObject::create("LevelManager");
        level.setTag("LevelManager");
        level.addComponent<Quirn::Common::LevelManager>();
        engine::GameObject& coins = engine::GameObject::create("CoinsManager");
        coins.setTag("CoinsManager");
        coins.addComponent<Quirn::Common::CoinsManager>(); // AddCoins credits at once, no icons needed
    }

    CoinPickup& addCoin(float value) {
        auto& coin = engine::GameObject::create("Coin").addComponent<CoinPickup>();
        coin.coins = value;
        return coin;
    }

    float balance() const { return GameManager::Instance()->GetResource(0); }

    engine::World world;
};

TEST_F(RunnerCoins, ACoinPaysOnceAndDisappears) {
    addCoinsManager();
    world.frame(1.0 / 60.0);
    // Created outside an activation batch, so the value is set on a coin that already exists in
    // the running world.
    CoinPickup& coin = addCoin(10);
    coin.Collect();
    coin.Collect(); // a second contact in the same step
    EXPECT_FLOAT_EQ(balance(), 10.0f);
    EXPECT_TRUE(coin.Collected());
    EXPECT_FALSE(coin.gameObject().activeSelf());
}

TEST_F(RunnerCoins, WithoutACoinsManagerTheCoinStillGoesAndSaysWhy) {
    CoinPickup& coin = addCoin(10);
    engine::LogCapture capture;
    coin.Collect();
    // The game manager still exists here, so the balance can be read and shows that nothing was
    // credited.
    EXPECT_FLOAT_EQ(balance(), 0.0f);
    EXPECT_FALSE(coin.gameObject().activeSelf());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "no CoinsManager"));
}

} // namespace
