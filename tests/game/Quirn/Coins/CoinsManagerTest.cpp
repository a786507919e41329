/*
 * Runs a CoinsManager, built from template text, frame by frame and compares when coin icons fly,
 * when the money arrives and when the collected event is raised. The fixture registers the coin
 * prefab and creates the game manager with 1000 coins; makeCoins() then instantiates the manager
 * and runs the frame that starts it. An animated add waits a tenth of a second, launches icons one
 * after another and credits the whole amount once the last has left. The cases without icons, with
 * bad input or with a cut animation check that the money still arrives.
 */
#include "Quirn/Coins/CoinsManager.h"
#include "support/GameHolder.h"
#include "support/QuietLevelManager.h"

#include "Quirn/State/GameManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ErrorContext.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Quirn::Common::CoinsManager;
using Quirn::Common::GameManager;
using Quirn::Common::LevelManager;

// A failed parse is reported with EXPECT because ASSERT cannot be used in a function that returns
// a value.
std::shared_ptr<engine::Template> parseTemplate(const std::string& text) {
    engine::ErrorContext errors(engine::ReadMode::Strict, "coins-test.json");
    auto made = engine::Template::parse(text, errors);
    EXPECT_TRUE(made) << errors.message();
    return made;
}

// The target has a parent of its own, "Hud", so that parent's children are just the target and the
// icons, which the counts below rely on. A flight lasts 0.2 to 0.3 s, that is 12 to 18 frames.
std::string coinsDocument(int maxCoins) {
    return R"({ "root": { "name": "Coins", "tag": "CoinsManager",
      "components": [ { "type": "CoinsManager", "resourceId": 0, "startPoint": "#start", "target": "#target",
        "animatedCoinPrefab": "@test/framework/coin.json", "maxCoins": )" +
           std::to_string(maxCoins) + R"(, "minAnimDuration": 0.2, "maxAnimDuration": 0.3,
        "easeType": "Linear", "spread": 10 } ],
      "children": [
        { "id": "start", "name": "Start", "position": [50, 60, 0] },
        { "id": "hud", "name": "Hud", "children": [ { "id": "target", "name": "Target", "position": [300, 900, 0] } ] } ] } })";
}

class Coins : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        // The icons' spread is random: the same draws whichever tests ran before in this process.
        engine::Random::seed(0x5eed);
        GameManager::instance.reset();
        // Must be registered before makeCoins(), whose template names this prefab.
        engine::AssetRegistry::insert("test/framework/coin.json", parseTemplate(R"({ "root": { "name": "Coin" } })"));
        engine::World::ActivationBatch batch(world);
        test_support::createGameManager(world, 1000);
        auto& level = engine::GameObject::create("LevelManager");
        level.setTag("LevelManager");
        levelManager = &level.addComponent<QuietLevelManager>();
    }
    // The static instance would otherwise outlast this fixture's world.
    void TearDown() override { GameManager::instance.reset(); }

    CoinsManager& makeCoins(int maxCoins) {
        // Static, so the template stays alive after the call, until the next call replaces it.
        static std::shared_ptr<engine::Template> kept;
        kept = parseTemplate(coinsDocument(maxCoins));
        CoinsManager& coins = *engine::instantiate(*kept).getComponent<CoinsManager>();
        world.frame(kFrame); // starts
        return coins;
    }
    float money() const { return GameManager::instance->GetResource(0); }
    // Coin icons now flying.
    static int flying(const CoinsManager& coins) {
        // Idle icons stay under the same parent but inactive, so being active is what marks a
        // flight.
        int count = 0;
        for (engine::Transform* child : coins.target->transform().parent()->children())
            count += child->gameObject().name() == "Coin" && child->gameObject().activeSelf() ? 1 : 0;
        return count;
    }
    int collectedRaised() const { return collected; }

    engine::World world;
    LevelManager* levelManager = nullptr;
    int collected = 0;
    // Members are initialised in the order they are declared: the world has to exist before this
    // object, and this object before the registration that names it.
    engine::GameObject& listener = engine::GameObject::create("Listener");
    engine::ListenerId listening = CoinsManager::coinsCollectedEvent.add(listener, [this] { ++collected; });
};

TEST_F(Coins, IconsAreMadeUnderTheTargetsParentAndTheManagerRegisters) {
    CoinsManager& coins = makeCoins(4);
    EXPECT_EQ(coins.IdleCoinCount(), 4u);
    EXPECT_EQ(flying(coins), 0);
    const auto& children = coins.target->transform().parent()->children();
    EXPECT_EQ(children.size(), 5u); // the target and four coins
    ASSERT_FALSE(levelManager->coinsManagers.empty());
    EXPECT_EQ(levelManager->coinsManagers[0].get(), &coins);
}

TEST_F(Coins, AddCoinsCreditsAtOnce) {
    CoinsManager& coins = makeCoins(2);
    coins.AddCoins(5);
    EXPECT_FLOAT_EQ(money(), 1005);
}

TEST_F(Coins, AnAnimatedAddLaunchesOneCoinPerShareAndCreditsOnceTheLastHasLeft) {
    CoinsManager& coins = makeCoins(5);
    coins.AddCoinsAnimate(250, 100); // 2.5 shares: three coins
    int mostFlying = 0;
    int creditFrame = -1;
    int lastLaunchFrame = -1;
    int previousFlying = 0;
    for (int frame = 1; frame <= 20; ++frame) {
        world.frame(kFrame);
        const int now = flying(coins);
        // A rise in the count marks a launch. No icon lands within 12 frames of leaving, so early
        // landings cannot mask one.
        if (now > previousFlying) lastLaunchFrame = frame;
        previousFlying = now;
        mostFlying = std::max(mostFlying, now);
        // Holds the first change of the money. A payment per icon would show up here before the
        // last launch.
        if (creditFrame < 0 && money() != 1000) creditFrame = frame;
    }
    EXPECT_EQ(mostFlying, 3);
    EXPECT_FLOAT_EQ(money(), 1250);
    EXPECT_EQ(creditFrame, lastLaunchFrame) << "credited right after the last coin leaves";
    EXPECT_EQ(collectedRaised(), 1);
}

TEST_F(Coins, CoinsStartNearTheStartPointFlyToTheTargetAndComeBack) {
    CoinsManager& coins = makeCoins(3);
    coins.AddCoinsAnimate(300, 100);
    // Seven frames take it just past the opening tenth of a second, so an icon is in the air but
    // still near the start.
    for (int frame = 0; frame < 7; ++frame) world.frame(kFrame);
    const glm::vec3 start = coins.startPoint->transform().position();
    bool sawCoin = false;
    for (engine::Transform* child : coins.target->transform().parent()->children()) {
        if (child->gameObject().name() != "Coin" || !child->gameObject().activeSelf()) continue;
        sawCoin = true;
        const glm::vec3 offset = child->position() - start;
        EXPECT_LE(std::abs(offset.x), 10.0f + 40.0f); // the spread, plus a few frames of flight
        EXPECT_LT(glm::distance(child->position(), coins.target->transform().position()), glm::distance(start, coins.target->transform().position()));
    }
    EXPECT_TRUE(sawCoin);
    // Half a second is longer than the remaining launches and the longest flight of 0.3 s.
    for (int frame = 0; frame < 30; ++frame) world.frame(kFrame);
    EXPECT_EQ(flying(coins), 0);
    EXPECT_EQ(coins.IdleCoinCount(), 3u);
}

TEST_F(Coins, AFlightKilledEarlyStillReturnsItsCoin) {
    CoinsManager& coins = makeCoins(2);
    coins.AddCoinsAnimate(200, 100);
    // Late enough for both icons to have left, too early for either to land.
    for (int frame = 0; frame < 9; ++frame) world.frame(kFrame);
    ASSERT_EQ(flying(coins), 2);
    // No frame runs after this, so the icons must come back as part of the kill itself.
    engine::tween::killAll(false);
    EXPECT_EQ(flying(coins), 0);
    EXPECT_EQ(coins.IdleCoinCount(), 2u);
}

TEST_F(Coins, AnAmountNotAboveZeroLaunchesNothingButIsStillCreditedAndAnnounced) {
    for (float amount : {0.0f, -400.0f}) {
        CoinsManager& coins = makeCoins(5);
        const float before = money();
        const int raisedBefore = collectedRaised();
        coins.AddCoinsAnimate(amount, 100);
        for (int frame = 0; frame < 10; ++frame) {
            world.frame(kFrame);
            EXPECT_EQ(flying(coins), 0) << amount;
        }
        // The negative amount is credited as it stands: 1000 stays 1000 after the first pass and
        // becomes 600 after the second.
        EXPECT_FLOAT_EQ(money(), before + amount);
        EXPECT_EQ(collectedRaised(), raisedBefore + 1) << amount;
    }
}

TEST_F(Coins, WithNoIdleCoinsTheAmountIsCreditedRightAfterTheFirstTenthOfASecond) {
    CoinsManager& coins = makeCoins(0);
    coins.AddCoinsAnimate(700, 100);
    int creditFrame = -1;
    for (int frame = 1; frame <= 12 && creditFrame < 0; ++frame) {
        world.frame(kFrame);
        if (money() != 1000) creditFrame = frame;
    }
    EXPECT_EQ(creditFrame, 6) << "0.1 s is six frames of 1/60 s";
    EXPECT_FLOAT_EQ(money(), 1700);
}

TEST_F(Coins, TwoAnimationsShareTheIconsAndEachCreditsItsOwnAmount) {
    CoinsManager& coins = makeCoins(5);
    coins.AddCoinsAnimate(400, 100);
    // Together the two ask for eight icons but five exist, so the icons run short while the money
    // must not: 1000 + 400 + 400 = 1800.
    coins.AddCoinsAnimate(400, 100);
    int mostFlying = 0;
    for (int frame = 0; frame < 15; ++frame) {
        world.frame(kFrame);
        mostFlying = std::max(mostFlying, flying(coins));
    }
    EXPECT_EQ(mostFlying, 5);
    EXPECT_FLOAT_EQ(money(), 1800);
    EXPECT_EQ(collectedRaised(), 2);
}

TEST_F(Coins, ABadMultiplierOrAHugeAmountCannotHoldTheCreditBack) {
    // Zero would divide by zero, a negative multiplier gives a negative share count, and 1e12
    // shares do not fit an int.
    const struct {
        float amount;
        int multiplier;
    } cases[] = {{500, 0}, {500, -100}, {1.0e12f, 1}};
    for (const auto& c : cases) {
        CoinsManager& coins = makeCoins(3);
        const float before = money();
        coins.AddCoinsAnimate(c.amount, c.multiplier);
        for (int frame = 0; frame < 12; ++frame) world.frame(kFrame);
        // Near 1e12 neighbouring floats are 65536 apart, so `before` disappears in the expected
        // sum just as it does in the balance.
        EXPECT_FLOAT_EQ(money(), before + c.amount) << c.multiplier;
        EXPECT_LE(flying(coins), 3);
    }
}

TEST_F(Coins, AnAnimationCutShortStillPaysButDoesNotAnnounce) {
    const struct {
        const char* name;
        void (*cut)(engine::GameObject&);
    } cases[] = {{"destroyed", [](engine::GameObject& o) { engine::destroy(o); }},
                 {"deactivated", [](engine::GameObject& o) { o.setActive(false); }}};
    for (const auto& c : cases) {
        CoinsManager& coins = makeCoins(5);
        const float before = money();
        // 2000 in shares of 500 asks for four icons, so after seven frames three have yet to leave
        // and the credit is still due.
        coins.AddCoinsAnimate(2000, 500);
        for (int frame = 0; frame < 7; ++frame) world.frame(kFrame); // one coin has left
        ASSERT_FLOAT_EQ(money(), before) << c.name;
        const int raisedBefore = collectedRaised();
        c.cut(coins.gameObject());
        // destroy() takes effect later, so one frame runs before the money is checked. `coins`
        // must not be used after it.
        world.frame(kFrame);
        EXPECT_FLOAT_EQ(money(), before + 2000) << c.name;
        EXPECT_EQ(collectedRaised(), raisedBefore) << c.name;
    }
}

TEST_F(Coins, AnInactiveManagerCreditsAndAnnouncesAtOnce) {
    CoinsManager& coins = makeCoins(5);
    coins.gameObject().setActive(false);
    // No frame runs before the checks: with the manager inactive the money and the event come from
    // the call itself.
    coins.AddCoinsAnimate(300, 100);
    EXPECT_FLOAT_EQ(money(), 1300);
    EXPECT_EQ(collectedRaised(), 1);
}

} // namespace
