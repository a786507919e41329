// The fight's booster buttons: when they show and hide, what a click and a reward do.
#include "../Reward/RewardFixture.h"

#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "LevelEnd/BoatHealth/Revive.h"
#include "LevelEnd/Boosters/ExtraPower.h"
#include "LevelEnd/Boosters/ExtraShield.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "engine/ui/Button.h"

namespace {

// Builds a boat, a sniper, both boosters and a revive component, with shortcuts for the two events
// that hide the buttons and bring them back.
class Boosters : public RewardFixture {
protected:
    // Both boosters, their buttons hidden as the editor leaves them, in level `level`.
    void build(int level) {
        // The level and, where a test changes it, the ads mode are set before the components
        // exist, so they start up already seeing them.
        playLevel(level);
        engine::World::ActivationBatch batch(world);
        engine::GameObject& boat = engine::GameObject::create("Boat");
        health = &boat.addComponent<BoatHealth>();
        engine::GameObject& sniperObject = engine::GameObject::create("Sniper");
        sniper = &sniperObject.addComponent<SniperController>();
        engine::GameObject& holder = engine::GameObject::create("Boosters");
        power = &add<ExtraPower>(holder, "PowerButton");
        shield = &add<ExtraShield>(holder, "ShieldButton");
        engine::GameObject& reviveObject = engine::GameObject::create("Revive");
        revive = &reviveObject.addComponent<Revive>();
    }
    // The booster sits on a sibling of its button, not on the button itself, so hiding the button
    // does not deactivate the component that must show it again.
    template <class T> T& add(engine::GameObject& holder, const char* buttonName) {
        engine::GameObject& button = child(holder, buttonName, false);
        T& booster = child(holder, "Booster").addComponent<T>();
        booster.extraPowerButton = button;
        booster.button = button.addComponent<engine::Button>();
        return booster;
    }
    void sink() { health->StartKill(); }
    // Hands over the reward directly under the revive placement, so no video is played and the ads
    // mode plays no part.
    void revived() { revive->ReviveAfterAD(Revive::PLACEMENT_NAME); }

    BoatHealth* health = nullptr;
    SniperController* sniper = nullptr;
    ExtraPower* power = nullptr;
    ExtraShield* shield = nullptr;
    Revive* revive = nullptr;
};

TEST_F(Boosters, InTheFirstLevelNeitherButtonAnswersAnyEvent) {
    build(1);
    frames(1);
    sink();
    revived();
    // Longer than the two-second delay, so a show wrongly queued by the revive would have landed
    // by now.
    seconds(3);
    EXPECT_FALSE(power->Shown());
    EXPECT_FALSE(shield->Shown());
}

TEST_F(Boosters, AShowWaitsItsDelayAndAWaitingShowNeverOpensOverTheScopeOrAfterTheEnd) {
    build(2);
    frames(1);
    power->EnableButton();
    // The checks at 1.9 and 2.1 seconds bracket the delay of two seconds.
    seconds(1.9);
    EXPECT_FALSE(power->Shown());
    seconds(0.2);
    EXPECT_TRUE(power->Shown());

    power->EnableButton(); // a shot: shown again after the delay ...
    seconds(1.0);
    power->DisableButton(); // ... but the player opened the scope meanwhile
    // This makes 2.5 seconds since the second EnableButton, past the moment its show was due, so a
    // show that had not been cancelled would be visible.
    seconds(1.5);
    EXPECT_FALSE(power->Shown()) << "the earlier show must not land on the open scope";

    shield->EnableButton();
    seconds(1.0);
    sink();
    // Here nobody calls DisableButton: sinking alone has to cancel the waiting show.
    seconds(1.5);
    EXPECT_FALSE(shield->Shown()) << "the level ended while the show waited";
}

TEST_F(Boosters, AfterSinkingTheButtonsHideAndAReviveBringsBackOnlyTheUnusedOnesTwoSecondsLater) {
    build(3);
    frames(1);
    power->EnableButton();
    shield->EnableButton();
    seconds(2.1);
    ASSERT_TRUE(power->Shown() && shield->Shown());
    // Uses up the shield only; power stays unused, so the revive below can tell the two apart.
    shield->ExtraPowerOnClick();
    frames(2);
    EXPECT_TRUE(health->ShieldOn()) << "the shield booster's video was watched";
    sink();
    frames(2);
    EXPECT_FALSE(power->Shown());
    revived();
    seconds(1.9);
    EXPECT_FALSE(power->Shown());
    seconds(0.2);
    EXPECT_TRUE(power->Shown());
    EXPECT_FALSE(shield->Shown()) << "a used booster never comes back";
    // Even a direct request is refused once the booster is used, not just the one that follows a
    // revive.
    shield->EnableButton();
    seconds(2.1);
    EXPECT_FALSE(shield->Shown());
}

TEST_F(Boosters, ExtraPowerGivesTheLevelItsBlastRadiiAndAnotherPlacementsRewardLeavesItAlone) {
    build(2);
    frames(1);
    // A reward for the shield's placement reaches the listeners while power is unused, and power
    // must ignore it.
    RewardedOffer::ShowVideo(ExtraShield::PLACEMENT_NAME);
    frames(2);
    EXPECT_FALSE(power->Used());
    EXPECT_FALSE(sniper->ShotsBoosted());
    power->ExtraPowerOnClick();
    frames(2);
    EXPECT_TRUE(power->Used());
    EXPECT_FLOAT_EQ(sniper->BoatCanonAOE(), ExtraPower::kVoxelAoe);
    EXPECT_FLOAT_EQ(sniper->ChunkAOE(), ExtraPower::kChunkAoe);
    EXPECT_TRUE(sniper->ShotsBoosted());
}

TEST_F(Boosters, WithNoVideoTheButtonShowsButCannotBePressedAndAClickDoesNothing) {
    // Has to come before build, as the button's interactable state is expected to reflect the mode
    // once shown.
    useAds(engine::AdsMode::None);
    build(2);
    frames(1);
    power->EnableButton();
    seconds(2.1);
    EXPECT_TRUE(power->Shown());
    EXPECT_FALSE(power->button->interactable);
    // Calling the handler directly bypasses the disabled button, so this checks that the click
    // itself neither spends the booster nor hides its button when there is no video.
    power->ExtraPowerOnClick();
    frames(2);
    EXPECT_FALSE(power->Used());
    EXPECT_TRUE(power->Shown());
}

} // namespace
