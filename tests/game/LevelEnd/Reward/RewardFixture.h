/*
 * Gives the level-end tests their world, their money and their clock. Derived fixtures call this
 * SetUp first, add their own objects and listeners, and in TearDown remove those listeners before
 * calling the base. Money enters through the level manager and is read back from the global game
 * manager, so a test sees the same balance as the code it exercises. The publishing SDK is
 * installed globally, which is why TearDown uninstalls it. Nothing moves by itself: time passes
 * only through frames and seconds.
 */
#pragma once
// A level's end in code: the game state with its coins, a level manager that counts how the level
// is left instead of leaving, a coins manager with a few coin icons, and the local publishing SDK
// settling videos at once. Stepped at 50 frames a second.
#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/Resource.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/LocalPublishingSdk.h"
#include "support/FreshGameState.h"
#include "support/GameHolder.h"

#include <gtest/gtest.h>

#include <string>

class CountingLevelManager : public Quirn::Common::LevelManager {
public:
    void GameStarted() override {}
    // Finishes at once, so the level manager's own late start is replaced and does no work in
    // these tests.
    engine::Routine LateStart() override { co_return; }
    // Failing and succeeding share one counter, so leaving once by each route shows as 2 and not
    // as two separate ones.
    void GotoNextSceneFail() override { ++leaves; }
    void GotoNextScene() override { ++leaves; }
    int leaves = 0;
};

class RewardFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;
    static constexpr float kCoinsAtStart = 10000.0f;
    static constexpr int kCoinIcons = 12;

    void SetUp() override {
        gameState.begin("reward", false);
        useAds(engine::AdsMode::Watch);
        engine::World::ActivationBatch batch(world);
        test_support::createGameManager(world, kCoinsAtStart);
        engine::GameObject& level = engine::GameObject::create("LevelManager");
        level.setTag("LevelManager");
        levelManager = &level.addComponent<CountingLevelManager>();
    }
    void TearDown() override {
        // Runs while the world and its objects still exist; they are members and are destroyed
        // only after TearDown, so their destructors run without this SDK installed.
        engine::PublishingSdk::uninstall();
        gameState.end();
    }

    // May be called again after SetUp: it installs a new SDK object with the given mode in place
    // of the current one. Call it before the step whose result depends on the mode.
    void useAds(engine::AdsMode mode) {
        engine::LocalPublishingOptions options;
        options.ads = mode;
        options.adSeconds = 0; // settled inside the request
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
    }
    void playLevel(int playCounter) { Quirn::Common::GameManager::Instance()->playCounter = playCounter; }

    // Money earned during the level, credited as the level credits it.
    void earn(float amount) { levelManager->UpdateResource(0, amount); }
    // Resource 0 is the id that earn credits and that the coins manager's template names, so all
    // three work on one balance.
    float coins() const { return Quirn::Common::GameManager::instance->GetResource(0); }

    Quirn::Common::CoinsManager& addCoinsManager() {
        engine::ErrorContext errors(engine::ReadMode::Strict, "reward-coins.json");
        // The coin is registered before the document below is parsed, since that document refers
        // to it by this path.
        engine::AssetRegistry::insert("test/reward/coin.json",
                                      engine::Template::parse(R"({ "root": { "name": "Coin" } })", errors));
        // Equal minimum and maximum durations and a spread of 0 make the flights repeatable: each
        // coin takes 0.5 s, which the timed tests count on.
        coinsTemplate = engine::Template::parse(
            R"({ "root": { "name": "Coins", "tag": "CoinsManager",
              "components": [ { "type": "CoinsManager", "resourceId": 0, "startPoint": "#start", "target": "#target",
                "animatedCoinPrefab": "@test/reward/coin.json", "maxCoins": )" +
                std::to_string(kCoinIcons) + R"(, "minAnimDuration": 0.5, "maxAnimDuration": 0.5,
                "easeType": "Linear", "spread": 0 } ],
              "children": [ { "id": "start", "name": "Start" },
                            { "name": "Hud", "children": [ { "id": "target", "name": "Target", "position": [0, 900, 0] } ] } ] } })",
            errors);
        EXPECT_TRUE(coinsTemplate) << errors.message();
        engine::World::ActivationBatch batch(world);
        return *engine::instantiate(*coinsTemplate).getComponent<Quirn::Common::CoinsManager>();
    }

    engine::GameObject& child(engine::GameObject& parent, const char* name, bool active = true) {
        engine::GameObject& object = engine::GameObject::create(name);
        object.transform().setParent(&parent.transform(), false);
        object.setActive(active);
        return object;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) world.frame(kFrame);
    }
    // Rounds to the nearest frame, so 1.5 s is 75 frames; a span under half a frame, below 0.01 s,
    // steps nothing.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

    test_support::FreshGameState gameState;
    engine::World world;
    // Points at a component owned by the world, so it is not deleted here.
    CountingLevelManager* levelManager = nullptr;
    std::shared_ptr<engine::Template> coinsTemplate;
};
