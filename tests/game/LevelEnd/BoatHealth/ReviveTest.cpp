/*
 * Checks that the losing screen's revive button brings the boat back only for a video watched to
 * the end under its own placement. The fixture counts calls of the shared revive event and builds
 * the screen on demand, so a test picks its ads mode and level first, opens the screen, presses
 * the button and steps a few frames for the result to arrive. The outcome is read from the count,
 * the screen's active state and the analytics file.
 */
#include "../Reward/RewardFixture.h"

#include "LevelEnd/BoatHealth/Revive.h"
#include "LevelEnd/Reward/MultiplyLevelEndMoney.h"
#include "engine/ui/Button.h"

#include <fstream>
#include <sstream>

namespace {

class ReviveButton : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        revived = Revive::reviveEvent.add([this] { ++revives; });
    }
    void TearDown() override {
        // The event is static and outlives the fixture, while the listener captures this; left
        // registered, it would write to a destroyed object when a later test revives.
        Revive::reviveEvent.remove(revived);
        RewardFixture::TearDown();
    }
    // The losing screen, opened: the revive button on it.
    Revive& openLosingScreen() {
        {
            engine::World::ActivationBatch batch(world);
            losingScreen = &engine::GameObject::create("LoseScreen");
            // The screen is inactive while it is put together, so looseUI is set before the
            // component first becomes active below.
            losingScreen->setActive(false);
            engine::GameObject& button = child(*losingScreen, "ReviveButton");
            button.addComponent<engine::Button>();
            revive = &button.addComponent<Revive>();
            revive->looseUI = losingScreen;
        }
        losingScreen->setActive(true);
        frames(1);
        return *revive;
    }
    // Valid only after openLosingScreen, which sets the revive pointer.
    bool interactable() const { return revive->gameObject().getComponent<engine::Button>()->interactable; }
    // A file that was never written reads as an empty string, so a search for an event in it
    // simply finds nothing.
    std::string analytics() const {
        std::ifstream in(gameState.folder() / "analytics.jsonl");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    int revives = 0;
    engine::ListenerId revived;
    engine::GameObject* losingScreen = nullptr;
    Revive* revive = nullptr;
};

// One ads mode with what it should lead to: whether the button can be pressed and how many revives
// follow. A skipped video still leaves the button pressable but earns nothing.
struct AdsCase {
    engine::AdsMode ads;
    bool interactable;
    int revives;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AdsCase.
void PrintTo(const AdsCase& c, std::ostream* out) {
    *out << (c.ads == engine::AdsMode::Watch ? "watch" : c.ads == engine::AdsMode::Skip ? "skip" : "none");
}

class ReviveByAds : public ReviveButton, public ::testing::WithParamInterface<AdsCase> {};

TEST_P(ReviveByAds, AWatchedVideoRevivesAndClosesTheLosingScreenAnythingElseLeavesItOpen) {
    useAds(GetParam().ads);
    playLevel(7);
    Revive& button = openLosingScreen();
    EXPECT_EQ(interactable(), GetParam().interactable);
    // Called directly, not through the button, so the case without ads also proves that the method
    // itself revives nothing.
    button.ReviveBoat();
    frames(2);
    EXPECT_EQ(revives, GetParam().revives);
    EXPECT_EQ(losingScreen->activeSelf(), GetParam().revives == 0);
    const bool notified = analytics().find(R"("event":"level_revived")") != std::string::npos;
    EXPECT_EQ(notified, GetParam().revives == 1);
}

INSTANTIATE_TEST_SUITE_P(ReviveButton, ReviveByAds,
                         ::testing::Values(AdsCase{engine::AdsMode::Watch, true, 1},
                                           AdsCase{engine::AdsMode::Skip, true, 0},
                                           AdsCase{engine::AdsMode::None, false, 0}));

TEST_F(ReviveButton, AVideoWatchedForAnotherOfferRevivesNothing) {
    openLosingScreen();
    engine::PublishingSdk::instance().showRewardedVideo(MultiplyLevelEndMoney::PLACEMENT_NAME);
    frames(2);
    EXPECT_EQ(revives, 0);
    EXPECT_TRUE(losingScreen->activeSelf());
}

TEST_F(ReviveButton, TheHiddenLosingScreenHearsNoLaterVideoButListensAgainWhenItReopens) {
    Revive& button = openLosingScreen();
    button.ReviveBoat();
    frames(1);
    // Later counts build on this one, so the test stops here if the first revive failed.
    ASSERT_EQ(revives, 1);
    // A second video finishing while the boat is afloat must not revive (and reset its health) again.
    engine::PublishingSdk::instance().showRewardedVideo(Revive::PLACEMENT_NAME);
    frames(1);
    EXPECT_EQ(revives, 1);
    losingScreen->setActive(true); // sunk again
    frames(1);
    button.ReviveBoat();
    frames(1);
    EXPECT_EQ(revives, 2);
}

} // namespace
