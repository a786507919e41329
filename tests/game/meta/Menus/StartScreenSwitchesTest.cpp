// What the start screen shows by level and test variant, and what goes when the run starts.
#include "support/FreshGameState.h"
#include "support/GameHolder.h"

#include "Runner/Boat/InputManager.h"
#include "engine/core/World.h"
#include "engine/services/LocalPublishingSdk.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Text.h"
#include "meta/Menus/AmmoVariantController.h"
#include "meta/Menus/BoatsButton.h"
#include "meta/Menus/CrossPromoActivator.h"
#include "meta/Menus/RaceIconEnable.h"
#include "meta/Menus/VariantVersion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case sets the settings and the remote variant it needs, builds a few objects inside an
// ActivationBatch, then steps the world by fixed frames and checks what is active. Cases that loop
// over several screens in one world call clear() after each pass, so that objects and the static
// game manager do not carry over.
class StartScreen : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;

    void SetUp() override { state.begin("start-screen"); }
    // The publishing SDK is installed globally, so it is removed here for every case, including
    // those that never installed one.
    void TearDown() override {
        engine::PublishingSdk::uninstall();
        state.end();
    }
    // The remote configuration's "RaceMeta", as `--remote RaceMeta=N` gives it.
    static void useRemoteVariant(int variant) {
        // Call this before the controller is created. Each call installs a new SDK with its own
        // options, so a loop can change the variant from pass to pass.
        engine::LocalPublishingOptions options;
        options.remoteOverrides[AmmoVariantController::kVariantKey] = variant;
        engine::PublishingSdk::install(std::make_shared<engine::LocalPublishingSdk>(options));
    }

    Quirn::Common::GameManager& gameAt(int level, int variant = 1) {
        Quirn::Common::GameManager& game = test_support::createGameManager(world);
        game.playCounter = level;
        game.ABVariant = variant;
        return game;
    }
    // Everything gone before the next case builds its screen.
    void clear() {
        for (engine::GameObject* root : world.roots()) engine::destroy(*root);
        world.frame(kFrame);
        // The instance is a static and is not one of the world's objects, so it is reset
        // separately before the next pass creates its own manager.
        Quirn::Common::GameManager::instance.reset();
    }
    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, since a quotient just under a whole number would
        // otherwise lose one: 0.1 s is 5 frames and 0.3 s is 15.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) world.frame(kFrame);
    }

    test_support::FreshGameState state;
    engine::World world;
};

TEST_F(StartScreen, EachVariantKeepsItsAmmoSetUpAndShowsItsVersion) {
    struct Case {
        int variant;
        int upgradeSystem;
        bool keepsSetUp0, keepsSetUp1;
        float moneyButtonScale;
        const char* version;
    };
    // Variant 0 keeps SetUp1 and variant 1 keeps SetUp0, the reverse of what the numbers suggest.
    // The button is at scale 0.3 in variant 0 even with the upgrade system at 0, while variant 1
    // has it at 0.3 only when that setting is 1.
    for (const Case& c : {Case{0, 0, false, true, 0.3f, "v1.0"}, Case{1, 0, true, false, 1.0f, "v1.1"},
                          Case{1, 1, true, false, 0.3f, "v1.1"}}) {
        SCOPED_TRACE("variant " + std::to_string(c.variant) + ", upgrade system " + std::to_string(c.upgradeSystem));
        // The setting and the remote variant are in place before any object exists, so the
        // controller finds them however early it reads them.
        engine::SettingsStore::instance().setInt(AmmoVariantController::kUpgradeSystemKey, c.upgradeSystem);
        useRemoteVariant(c.variant);
        engine::GameObject *setUp0, *setUp1, *money, *label;
        {
            // The controller's references are assigned after addComponent, so the batch stays open
            // until all of them are set.
            engine::World::ActivationBatch batch(world);
            gameAt(4, c.variant);
            setUp0 = &engine::GameObject::create("SetUp0");
            setUp1 = &engine::GameObject::create("SetUp1");
            // SetUp1 starts inactive, so finding it active later proves that the controller
            // switched it on.
            setUp1->setActive(false);
            money = &engine::GameObject::create("MoneyButton");
            auto& controller = engine::GameObject::create("AmmoVariant").addComponent<AmmoVariantController>();
            controller.ammoManagerVariant0 = setUp0;
            controller.ammoManagerVariant1 = setUp1;
            controller.MoneyButton = money;
            label = &engine::GameObject::create("Version");
            label->addComponent<engine::Text>();
            label->addComponent<VariantVersion>();
        }
        // One of the two objects is destroyed during the frames below, which leaves its raw
        // pointer unusable. The Ref turns false instead, so it must be taken while both still
        // exist.
        engine::Ref<engine::GameObject> kept0(setUp0), kept1(setUp1);
        seconds(0.1);
        EXPECT_EQ(static_cast<bool>(kept0), c.keepsSetUp0);
        EXPECT_EQ(static_cast<bool>(kept1), c.keepsSetUp1);
        if (kept1) EXPECT_EQ(kept1->activeSelf(), c.variant == 0);
        EXPECT_FLOAT_EQ(money->transform().localScale().x, c.moneyButtonScale);
        EXPECT_EQ(label->getComponent<engine::Text>()->text, c.version);
        clear();
    }
}

TEST_F(StartScreen, TheBoatsButtonAndTheCrossPromotionComeFromTheThirdLevel) {
    // Levels 1 and 2 lie below the threshold and 3 is the first on it, so a limit that is off by
    // one fails.
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::GameObject *boats, *promo;
        {
            engine::World::ActivationBatch batch(world);
            gameAt(level);
            boats = &engine::GameObject::create("Boats");
            boats->addComponent<BoatsButton>();
            promo = &engine::GameObject::create("Promo");
            promo->addComponent<CrossPromoActivator>();
        }
        seconds(0.1);
        EXPECT_EQ(boats->activeSelf(), level >= 3);
        EXPECT_EQ(promo->activeSelf(), level >= 3);
        clear();
    }
}

TEST_F(StartScreen, TheRaceIconAndTheCrossPromotionGoWhenTheRunStarts) {
    engine::GameObject *icon, *promo;
    InputManager* input;
    {
        engine::World::ActivationBatch batch(world);
        // Level 5 is past the cross promotion's threshold, so its later disappearance can only
        // come from the start of the run.
        gameAt(5);
        icon = &engine::GameObject::create("RaceIcon");
        engine::GameObject::create("IconSwitch").addComponent<RaceIconEnable>().icon = icon;
        promo = &engine::GameObject::create("Promo");
        promo->addComponent<CrossPromoActivator>();
        input = &engine::GameObject::create("Input").addComponent<InputManager>();
    }
    // 15 frames reach 0.3 s and the next 20 reach 0.7 s, which puts the checks 0.2 s on either
    // side of the half second.
    seconds(0.3);
    EXPECT_FALSE(icon->activeSelf()); // not before half a second
    seconds(0.4);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(promo->activeSelf());
    // The run is started by a direct call, so the case needs no touch input.
    input->StartGame();
    seconds(1.0);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(promo->activeSelf());
}

} // namespace
