// The rank ladder: what a stored rank becomes, what a claim pays and when, and what the rank-up screen
// offers level by level.
#include "../../Project/CourseFixture.h"
#include "support/GameHolder.h"

#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/Ranks/Flag.h"
#include "meta/Ranks/RankManager.h"
#include "meta/Ranks/RankUpUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Step = RankUpUI::Step;

// A three-rank ladder whose bonuses grow by one a rank, the second rank's power equal to the first's.
std::shared_ptr<RankScriptable> ladder() {
    auto table = std::make_shared<RankScriptable>();
    for (int k = 0; k < 3; ++k) {
        RankScriptable::Rank rank;
        rank.name = "Rank " + std::to_string(k);
        // Every rank gets a material of its own, so a flag's material identifies the rank it came
        // from.
        rank.mat = engine::Material::create(engine::Color{0.1f * k, 0.5f, 0.5f, 1.0f});
        rank.rateIncrease = static_cast<float>(k + 1);
        rank.rangeIncrease = static_cast<float>(k + 1);
        // The powers are 0, 0 and 1, so going from the first rank to the second changes rate and
        // range but not power.
        rank.powerIncrease = k == 2 ? 1.0f : 0.0f;
        table->ranks.push_back(rank);
    }
    return table;
}

// The fixture puts a game manager, one boat and a rank manager with the three-rank ladder into the
// course's world. A case normally calls store() for the saved rank and last claim, then
// startLevel(), and then claims ranks or watches the boat's fire interval. Without store() the
// player holds no rank, which the manager reports as -1.
class Ranks : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        // The batch lasts until the end of SetUp, so the manager's ladder and factors are assigned
        // before it closes.
        engine::World::ActivationBatch batch(world);
        game = &test_support::createGameManager(world);
        shooter = &addBoat();
        shooter->shootCooldown = 0.4f;
        engine::GameObject& holder = engine::GameObject::create("RankManager");
        ranks = &holder.addComponent<RankManager>();
        ranks->rankScriptable = ladder();
        // With this factor one unit of rate bonus takes 1 × 0.002 × 5 s = 0.01 s off the interval,
        // so the ranks alone are worth 0.01, 0.02 and 0.03 s of the 0.4 s set above.
        ranks->rateIncrease = 0.002f;
        ranks->rangeIncrease = 2.0f;
    }

    // The level starts at `level` with this store; the boat-type event reaches the manager.
    void startLevel(int level) {
        // The level is set before the frame runs, so components that start in that frame already
        // see it. LateStart is then called directly, with a default boat, in place of the event.
        game->playCounter = level;
        frames(1);
        ranks->LateStart(BoatsScriptableObject::Boat{});
    }
    void store(int rank, int lastClaim) {
        engine::SettingsStore::instance().setInt(RankManager::playerRankPref, rank);
        // Despite the key's name, the value is the level at which the last rank was claimed: a
        // claim on level 5 stores 5.
        engine::SettingsStore::instance().setInt(RankManager::nextRankLevelUpPref, lastClaim);
    }

    Quirn::Common::GameManager* game = nullptr;
    RunnerShooter* shooter = nullptr;
    RankManager* ranks = nullptr;
};

struct StoredRank {
    int stored;
    int held;
    float interval; // what the rank's rate bonus leaves of the 0.4 s interval
};

class StoredRanks : public Ranks, public ::testing::WithParamInterface<StoredRank> {};

// Only the stored rank varies. The value 99 is past the top and becomes 2, the last index of
// three; -5 is below the bottom and becomes -1, for which there is no current rank and no bonus.
TEST_P(StoredRanks, AreClampedToTheLaddersEndsAndNeverIndexPastThem) {
    store(GetParam().stored, 3);
    startLevel(4);
    EXPECT_EQ(ranks->GetRankInt(), GetParam().held);
    EXPECT_NEAR(shooter->FireInterval(), GetParam().interval, 1e-5f);
    EXPECT_EQ(ranks->GetCurrentRank() != nullptr, GetParam().held >= 0);
}

// Only the held rank's own bonus counts after a load: rank 1 gives 0.4 - 0.02 = 0.38 and rank 2
// gives 0.4 - 0.03 = 0.37. No rank leaves the full 0.4.
INSTANTIATE_TEST_SUITE_P(Ladder, StoredRanks,
                         ::testing::Values(StoredRank{1, 1, 0.38f}, StoredRank{99, 2, 0.37f}, StoredRank{-5, -1, 0.4f}));

TEST_F(Ranks, TheFirstLevelClaimIsFreeAndSurvivesTheBoatEvolvingAfterIt) {
    startLevel(1);
    EXPECT_EQ(ranks->GetRankInt(), -1);
    ranks->RankUp();
    EXPECT_EQ(ranks->GetRankInt(), 0);
    EXPECT_EQ(engine::SettingsStore::instance().getInt(RankManager::nextRankLevelUpPref, 0), 1);
    // The second call must neither take the new rank away nor add its bonus again. One bonus of
    // 0.01 gives the 0.39 checked below, two would give 0.38.
    ranks->LateStart(BoatsScriptableObject::Boat{}); // an evolution later in the level
    EXPECT_EQ(ranks->GetRankInt(), 0);
    EXPECT_NEAR(shooter->FireInterval(), 0.39f, 1e-5f);
}

TEST_F(Ranks, AClaimDuringALevelAddsItsBonusesAtOnceOnTopOfThePreviousRanks) {
    store(0, 1);
    startLevel(5);
    // Read after rank 0 has taken effect, so the difference measured later belongs to rank 1
    // alone.
    const float lifetime = shooter->ProjectileLifeTime();
    EXPECT_NEAR(shooter->FireInterval(), 0.39f, 1e-5f);
    ranks->RankUpPublic();
    EXPECT_EQ(ranks->GetRankInt(), 1);
    // Rank 0 (1 × 0.002 × 5 s) and rank 1 (2 × 0.002 × 5 s) both off the interval; rank 1's range too.
    EXPECT_NEAR(shooter->FireInterval(), 0.37f, 1e-5f);
    EXPECT_NEAR(shooter->ProjectileLifeTime() - lifetime, 0.04f, 1e-5f);
    // Both values are stored at once with the claim, the new rank and the level it was made on, so
    // the claim does not depend on the level being finished.
    EXPECT_EQ(engine::SettingsStore::instance().getInt(RankManager::playerRankPref, 0), 1);
    EXPECT_EQ(engine::SettingsStore::instance().getInt(RankManager::nextRankLevelUpPref, 0), 5);
}

// The first half makes two claims on one level and expects rank 1, not 2. The second half starts
// at rank 2, the last of the ladder, where a claim must not move the index past the end.
TEST_F(Ranks, TwoRewardsInOneLevelPayOneRankAndTheTopOfTheLadderPaysNone) {
    store(0, 1);
    startLevel(5);
    ranks->RankUpPublic();
    ranks->RankUpPublic(); // a second tap's video answering too
    EXPECT_EQ(ranks->GetRankInt(), 1);

    store(2, 1);
    // A different level from the first half, so the limit of one claim a level cannot be what
    // holds the rank at 2.
    startLevel(9);
    ranks->RankUpPublic();
    EXPECT_EQ(ranks->GetRankInt(), 2);
}

TEST_F(Ranks, TheFlagOfEveryBoatModelTakesTheHeldRanksMaterial) {
    store(2, 1);
    engine::GameObject* cloths[2];
    {
        engine::World::ActivationBatch batch(world);
        // The loop variable is a reference to the array's pointer, so each cloth created here is
        // kept in cloths for the checks.
        for (engine::GameObject*& cloth : cloths) {
            engine::GameObject& flag = engine::GameObject::create("Flag");
            cloth = &engine::GameObject::create("Cloth");
            cloth->transform().setParent(&flag.transform(), false);
            flag.addComponent<Flag>().meshRenderer = &cloth->addComponent<engine::MeshRenderer>();
            // Both flags start hidden, so the later check that the cloth is active proves that the
            // flag was switched on as well as coloured.
            flag.setActive(false);
        }
    }
    startLevel(4);
    for (engine::GameObject* cloth : cloths) {
        EXPECT_TRUE(cloth->activeInHierarchy());
        // Compares the shared material itself and not its colour, so a copy that merely looks the
        // same would fail.
        EXPECT_EQ(cloth->getComponent<engine::MeshRenderer>()->sharedMaterial(), ranks->GetCurrentRank()->mat);
    }
}

// The screen's step and fill, level by level, after a claim in `last`.
TEST(RankUpSteps, FollowTheLevelsSinceTheLastClaim) {
    struct Case {
        int level;
        int last;
        Step step;
        float from, to;
    };
    // The step follows level minus last claim. Differences 1 to 3 fill a quarter each, so level 3
    // after a claim on 1 goes from 0.25 to 0.5. At 4 the rank is due and the fill runs from 0.8,
    // not 0.75. Beyond that the bar stays full and the levels alternate: offer at 5, skip at 6,
    // offer at 7.
    const Case cases[] = {
        {1, 0, Step::FirstLevel, 0.0f, 1.0f},
        {2, 1, Step::Progress, 0.0f, 0.25f},
        {3, 1, Step::Progress, 0.25f, 0.5f},
        {4, 1, Step::Progress, 0.5f, 0.75f},
        {5, 1, Step::Due, 0.8f, 1.0f},
        {6, 1, Step::OverdueOffer, 1.0f, 1.0f},
        {7, 1, Step::OverdueSkip, 1.0f, 1.0f},
        {8, 1, Step::OverdueOffer, 1.0f, 1.0f},
        // A claim stored "in the future" (a save from another device): progress, the fill kept in 0..1.
        {3, 9, Step::Progress, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", last claim " + std::to_string(c.last));
        EXPECT_EQ(RankUpUI::StepFor(c.level, c.last), c.step);
        // The fill is asked for the expected step and not for the one just computed, so a wrong
        // step does not also fail the fill checks.
        const RankUpUI::Fill fill = RankUpUI::FillFor(c.step, c.level, c.last);
        EXPECT_NEAR(fill.from, c.from, 1e-6f);
        EXPECT_NEAR(fill.to, c.to, 1e-6f);
    }
}

// The screen itself, on the manager of the fixture.
class RankUpScreen : public Ranks {
protected:
    // Call this before the level starts, so that the screen is there when the manager receives the
    // boat-type event. Only the widgets that the cases read are created.
    RankUpUI& addScreen() {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& root = engine::GameObject::create("RankUp");
        screen = &root.addComponent<RankUpUI>();
        // Every widget is a child of the screen's root, so shown() reports a button as hidden once
        // the screen itself is switched off.
        auto child = [&](const char* name) -> engine::GameObject& {
            engine::GameObject& object = engine::GameObject::create(name);
            object.transform().setParent(&root.transform(), false);
            return object;
        };
        screen->claimButton = &child("Claim").addComponent<engine::Button>();
        screen->claimButtonAds = &child("ClaimAds").addComponent<engine::Button>();
        screen->closeButton = &child("Close").addComponent<engine::Button>();
        screen->rankImage = &child("Fill").addComponent<engine::Image>();
        screen->oldRate = &child("OldRate").addComponent<engine::Text>();
        screen->newPower = &child("NewPower").addComponent<engine::Text>();
        screen->rankName = &child("Name").addComponent<engine::Text>();
        return *screen;
    }
    bool shown(const engine::Button* button) const { return button->gameObject().activeInHierarchy(); }

    RankUpUI* screen = nullptr;
};

// Nothing is stored, so no rank is held: the preview names the ladder's first rank and the old
// rate reads 0.
TEST_F(RankUpScreen, TheFirstLevelFillsThenOffersTheFreeClaimWithOldValuesAtZero) {
    addScreen();
    game->playCounter = 1;
    frames(2);
    ranks->LateStart(BoatsScriptableObject::Boat{});
    // After half a second the bar is still filling and the button must wait; the next check, at
    // 2.5 s, comes after the fill.
    seconds(0.5);
    EXPECT_FALSE(shown(screen->claimButton.get()));
    EXPECT_EQ(screen->oldRate->text, "0");
    EXPECT_EQ(screen->rankName->text, "Rank 0");
    seconds(2.0);
    EXPECT_TRUE(shown(screen->claimButton.get()));
    EXPECT_FALSE(shown(screen->closeButton.get()));
    // Called directly in place of a tap on the free button. It has to grant the rank and close the
    // screen.
    screen->FirstRankUp();
    EXPECT_EQ(ranks->GetRankInt(), 0);
    EXPECT_FALSE(screen->gameObject().activeSelf());
}

// Level 3 after a claim on level 1 fills from 0.25 to 0.5. At 2.5 s the fill is complete and the
// screen still open; at 3.5 s it has closed without any input.
TEST_F(RankUpScreen, OnTheWayItFillsAQuarterAndClosesItselfASecondLater) {
    store(0, 1);
    addScreen();
    startLevel(3);
    seconds(2.5);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_NEAR(screen->rankImage->fillAmount(), 0.5f, 1e-3f);
    EXPECT_FALSE(shown(screen->claimButtonAds.get()));
    seconds(1.0);
    EXPECT_FALSE(screen->gameObject().activeSelf());
}

TEST_F(RankUpScreen, WhenARankIsDueItOffersTheVideoAndAWayOut) {
    store(0, 1);
    addScreen();
    startLevel(5);
    seconds(2.5);
    EXPECT_TRUE(shown(screen->claimButtonAds.get()));
    EXPECT_TRUE(shown(screen->closeButton.get()));
    // Rank 2's power differs from rank 1's; with no rank-2 display the colour rule is seen on power.
    EXPECT_EQ(screen->newPower->text, "0");
    // The held rank 0 and the offered rank 1 both have a power of 0, so the new value is no
    // improvement and stays white.
    EXPECT_EQ(screen->newPower->color, engine::Color::white());
}

// The levels alone would make a rank due, 5 - 1 = 4, so it is the top rank that keeps the screen
// away.
TEST_F(RankUpScreen, AtTheTopOfTheLadderItNeverShows) {
    store(2, 1);
    addScreen();
    startLevel(5);
    frames(2);
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_EQ(screen->CurrentShowing(), RankUpUI::Showing::Nothing);
}

} // namespace

namespace {

// Level 6 after a claim on level 1 is an overdue offer, with a difference of 5.
TEST_F(RankUpScreen, AnOverdueOfferWithoutAVideoStillHasAWayPastIt) {
    store(0, 1);
    addScreen();
    startLevel(6);
    // Two frames are enough because an overdue bar starts full, from 1.0 to 1.0, and there is no
    // fill to wait for.
    frames(2);
    ASSERT_TRUE(shown(screen->claimButtonAds.get()));
    // Compared with the availability at the time of the test, so the case holds with or without a
    // video. The close button must be there in both situations.
    EXPECT_EQ(screen->claimButtonAds->interactable, RewardedOffer::VideoAvailable());
    EXPECT_TRUE(shown(screen->closeButton.get()));
    EXPECT_NEAR(screen->rankImage->fillAmount(), 1.0f, 1e-6f);
}

} // namespace
