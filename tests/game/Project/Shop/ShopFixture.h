#pragma once
// A course with what the shops need: the game manager with its coins and a level manager, as the boot
// leaves them, and every purchase written down as "<kind> <price>".
#include "../CourseFixture.h"
#include "support/GameHolder.h"
#include "support/QuietLevelManager.h"

#include "Quirn/State/Resource.h"

#include <string>
#include <vector>

class ShopFixture : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        purchases = MoneyManager::purchaseEvent.add(
            [this](const std::string& kind, float price) { bought.push_back(kind + " " + std::to_string(int(price))); });
    }
    void TearDown() override {
        MoneyManager::purchaseEvent.remove(purchases);
        CourseFixture::TearDown();
    }

    // The game manager holding `startCoins` (kept in `coins`) and the level manager.
    Quirn::Common::GameManager& placeGameState(float startCoins = 0) {
        engine::World::ActivationBatch batch(world);
        Quirn::Common::GameManager& game = test_support::createGameManager(world, startCoins);
        coins = game.resources->front().get();
        engine::GameObject::create("LevelManager").addComponent<QuietLevelManager>();
        return game;
    }

    Quirn::Common::Resource* coins = nullptr;
    std::vector<std::string> bought;
    engine::ListenerId purchases;
};
