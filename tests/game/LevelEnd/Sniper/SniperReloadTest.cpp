// The cannon's reload: it lasts the cooldown whatever display it has, shows the fill and the
// seconds left while it runs, and stops at once when the fight does.
#include "LevelEnd/Sniper/SniperReload.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

constexpr double kReloadFrame = 0.25; // exact in binary: the elapsed time adds up to the cooldown exactly

class SniperReloading : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::ActivationBatch batch(world);
        host = &engine::GameObject::create("Sniper").transform();
        display = &engine::GameObject::create("ReloadDisplay");
        engine::GameObject& fillObject = engine::GameObject::create("Fill");
        fillObject.transform().setParent(&display->transform());
        fill = fillObject.addComponent<engine::Image>();
        secondsLeft = engine::GameObject::create("SecondsLeft").addComponent<engine::Text>();
        display->setActive(false);
    }
    void start() { host->startRoutine(reload.Start([this] { return cancelled; })); }

    engine::World world;
    engine::Component* host = nullptr;
    engine::GameObject* display = nullptr;
    float cooldown = 1.0f;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> secondsLeft;
    bool cancelled = false;
    SniperReload reload{cooldown, fill, secondsLeft};
};

TEST_F(SniperReloading, ItShowsTheFillAndTheSecondsLeftForTheCooldownThenHidesItsDisplay) {
    start();
    EXPECT_TRUE(reload.Reloading());
    EXPECT_TRUE(display->activeSelf());
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    EXPECT_EQ(secondsLeft->text, "1.0");
    world.frame(kReloadFrame);
    world.frame(kReloadFrame);
    EXPECT_TRUE(reload.Reloading());
    EXPECT_EQ(fill->fillAmount(), 0.5f);
    EXPECT_EQ(secondsLeft->text, "0.5");
    world.frame(kReloadFrame);
    EXPECT_TRUE(reload.Reloading()) << "a quarter of a second is left";
    world.frame(kReloadFrame);
    EXPECT_FALSE(reload.Reloading()) << "the cooldown is over";
    EXPECT_FALSE(display->activeSelf());
}

TEST_F(SniperReloading, ACancelledReloadEndsOnItsNextFrame) {
    cooldown = 3.0f;
    start();
    world.frame(kReloadFrame);
    cancelled = true;
    EXPECT_TRUE(reload.Reloading());
    world.frame(kReloadFrame);
    EXPECT_FALSE(reload.Reloading());
    EXPECT_FALSE(display->activeSelf());
    EXPECT_EQ(fill->fillAmount(), 0.25f / 3.0f) << "the fill stops where it was";
}

TEST_F(SniperReloading, WithoutADisplayItStillLastsTheCooldown) {
    // The turn comes back only once the reload is over: a level without the display must not hang.
    engine::Ref<engine::Image> noFill;
    engine::Ref<engine::Text> noText;
    SniperReload bare{cooldown, noFill, noText};
    host->startRoutine(bare.Start([] { return false; }));
    for (int frame = 0; frame < 3; ++frame) world.frame(kReloadFrame);
    EXPECT_TRUE(bare.Reloading());
    world.frame(kReloadFrame);
    EXPECT_FALSE(bare.Reloading());
    bare.End(); // and ending it again, or hiding a display it does not have, is harmless
    bare.HideDisplay();
}

} // namespace
