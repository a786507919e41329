/*
 * Checks how a claim on the multiplier screen becomes coins and a single exit from the level.
 * Tests credit the level money first, then build and show the screen, report segments through
 * ChangeMultiplier as the sweeping bar would, and call Multiply or GoToNextScene before letting
 * time run. The level money is already in the balance by then, so a claim pays only the extra on
 * top of it. Results are read from the recorded payments, the coin balance, the leave count and,
 * for declined videos, the analytics file.
 */
#include "RewardFixture.h"

#include "LevelEnd/Reward/MultiplyLevelEndMoney.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fstream>
#include <sstream>

namespace {

using Quirn::Common::CoinsManager;

class MultipliedReward : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        // One entry is added per event, so the vector's size counts payouts and an empty vector
        // means nothing was paid.
        paid = MultiplyLevelEndMoney::multipliedEvent.add([this](float multiplier, float money, float extra) {
            payments.push_back({multiplier, money, extra});
        });
    }
    void TearDown() override {
        MultiplyLevelEndMoney::multipliedEvent.remove(paid);
        RewardFixture::TearDown();
    }

    // The multiplier screen, shown: the claim button with its texts and the no-thanks button.
    MultiplyLevelEndMoney& showScreen() {
        engine::GameObject* screen = nullptr;
        {
            engine::World::ActivationBatch batch(world);
            screen = &engine::GameObject::create("RewardScreen");
            // The screen stays inactive until the batch has closed, so the claim component first
            // becomes active with its texts and both buttons in place.
            screen->setActive(false);
            engine::GameObject& claimObject = child(*screen, "ClaimButton");
            claimObject.addComponent<engine::Button>();
            claim = &claimObject.addComponent<MultiplyLevelEndMoney>();
            claim->mult = &child(*screen, "Mult").addComponent<engine::Text>();
            claim->multMoney = &child(*screen, "MultMoney").addComponent<engine::Text>();
            claim->noThanksButton = &child(*screen, "NoThanksButton").addComponent<engine::Button>();
        }
        screen->setActive(true);
        frames(1);
        return *claim;
    }
    // The fewest idle coin icons seen over `s` seconds: how many flew at once.
    int coinsFlownOver(CoinsManager& coinsManager, double s) {
        // An icon in flight is missing from the idle count, so the lowest count seen gives the
        // highest number in the air: with 12 icons and a low of 10, two flew. If none flies the
        // result is 0. It can't exceed the 12 icons, and it equals the coins launched only while
        // all of them are in the air together.
        std::size_t fewest = coinsManager.IdleCoinCount();
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) {
            frames(1);
            fewest = std::min(fewest, coinsManager.IdleCoinCount());
        }
        return kCoinIcons - static_cast<int>(fewest);
    }
    std::string analytics() const {
        // A file that doesn't exist reads as an empty string, so a search in it finds nothing
        // instead of failing the test.
        std::ifstream in(gameState.folder() / "analytics.jsonl");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    struct Payment {
        float multiplier, money, extra;
    };
    std::vector<Payment> payments;
    engine::ListenerId paid;
    MultiplyLevelEndMoney* claim = nullptr;
};

struct ClaimCase {
    const char* why;
    float levelMoney;
    float segment; // the last multiplier the bar reported; 0: the crosshair reached no segment yet
    // The part paid on top of the level money, which is the level money times (segment - 1): 2500
    // at 1.5 gives 1250.
    float extra;
    // The extra divided by what one coin stands for, rounded up. An extra of 1250 is below 2000,
    // so a coin stands for 500, and 2.5 coins become three.
    int coinsShown;
};

void PrintTo(const ClaimCase& c, std::ostream* out) { *out << c.why; }

class Claims : public MultipliedReward, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(Claims, AClaimPaysTheLevelMoneyTimesTheMultiplierInAllThenLeavesOnce) {
    const ClaimCase& c = GetParam();
    CoinsManager& coinsManager = addCoinsManager();
    earn(c.levelMoney);
    MultiplyLevelEndMoney& reward = showScreen();
    // A segment of 0 stands for no report at all, so ChangeMultiplier is not called and the claim
    // keeps its starting state.
    if (c.segment > 0) reward.ChangeMultiplier(c.segment);
    reward.Multiply();
    // This also steps the world through the claim. Coins start about 0.3 s after it and fly for
    // 0.5 s, so within this half second they are all in the air and none has landed.
    EXPECT_EQ(coinsFlownOver(coinsManager, 0.5), c.coinsShown) << c.why;
    seconds(2.0);

    ASSERT_EQ(payments.size(), 1u) << c.why;
    EXPECT_FLOAT_EQ(payments[0].money, c.levelMoney);
    EXPECT_FLOAT_EQ(payments[0].extra, c.extra) << c.why;
    EXPECT_FLOAT_EQ(coins(), kCoinsAtStart + c.levelMoney + c.extra) << c.why;
    EXPECT_EQ(levelManager->leaves, 1);
}

INSTANTIATE_TEST_SUITE_P(
    MultipliedReward, Claims,
    ::testing::Values(
        // 3000 is at least 2000: one flying coin stands for 2000, so 1.5 coins round up to two.
        ClaimCase{"1500 x 3", 1500, 3, 3000, 2},
        // 800 is below 2000: one coin stands for 500, so 1.6 coins round up to two.
        ClaimCase{"800 x 2", 800, 2, 800, 2},
        ClaimCase{"2500 x 1.5", 2500, 1.5f, 1250, 3},
        // A claim before the sweep reaches a segment pays nothing extra and takes nothing away.
        ClaimCase{"no segment yet", 1000, 0, 0, 0}));

TEST_F(MultipliedReward, TheScreenShowsTheMultipliedMoneyAndKeepsTheMultiplierTheClaimStoppedOn) {
    addCoinsManager();
    earn(1500);
    MultiplyLevelEndMoney& reward = showScreen();
    EXPECT_EQ(reward.multMoney->text, "1.5K") << "before any segment, the plain level money";
    reward.ChangeMultiplier(3);
    // The text shows the whole sum, 1500 x 3 = 4500, and not just the extra 3000.
    EXPECT_EQ(reward.multMoney->text, "4.5K");
    EXPECT_EQ(reward.mult->text, "<incr>3X</incr>");
    reward.Multiply();
    reward.ChangeMultiplier(5); // the crosshair's last segment report, arriving after the claim
    seconds(2.0);
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_FLOAT_EQ(payments[0].multiplier, 3);
    EXPECT_EQ(reward.multMoney->text, "4.5K");
}

TEST_F(MultipliedReward, ADoubleTapOnClaimAsksForOneVideoPaysOnceAndLeavesOnce) {
    addCoinsManager();
    earn(1500);
    MultiplyLevelEndMoney& reward = showScreen();
    reward.ChangeMultiplier(3);
    int videos = 0;
    auto watched = engine::PublishingSdk::instance().rewarded.add([&videos](const std::string&) { ++videos; });
    reward.Multiply();
    // Two frames are 0.04 s, well inside the 0.2 s wait, so the first claim is still pending when
    // the second arrives.
    frames(2);
    reward.Multiply(); // before the 0.2 s wait is over
    seconds(2.5);
    engine::PublishingSdk::instance().rewarded.remove(watched);
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(payments.size(), 1u);
    EXPECT_FLOAT_EQ(coins(), kCoinsAtStart + 4500);
    EXPECT_EQ(levelManager->leaves, 1);
}

TEST_F(MultipliedReward, NoOtherWayOutOrCoinShowerLeavesTheLevelASecondTime) {
    CoinsManager& coinsManager = addCoinsManager();
    earn(1500);
    MultiplyLevelEndMoney& reward = showScreen();
    reward.ChangeMultiplier(2);
    reward.Multiply();
    frames(20); // the extra's coins are flying
    reward.GoToNextScene(); // the no-thanks path, reached while the reward path runs
    seconds(2.5);
    EXPECT_EQ(levelManager->leaves, 1);
    // Any later animated credit announces its coins through the same static event.
    coinsManager.AddCoinsAnimate(300, 100);
    // A claim that still listened for coins after its own shower would take these for its own and
    // leave again; the wait gives it time to do so.
    seconds(2.5);
    EXPECT_EQ(levelManager->leaves, 1);
    EXPECT_FALSE(reward.noThanksButton->interactable) << "the choice is made";
}

TEST_F(MultipliedReward, AMultipliedCreditIsPaidInFullWhenTheCoinsManagerGoesBeforeTheLastCoin) {
    CoinsManager& coinsManager = addCoinsManager();
    earn(15000);
    MultiplyLevelEndMoney& reward = showScreen();
    reward.ChangeMultiplier(3); // 30000 extra: fifteen coins, one launched a frame
    reward.Multiply();
    // About 0.1 s of the shower has run, so some five coins are launched, and with a flight of 0.5
    // s none has landed. The payment is already announced while the balance still lacks the extra.
    seconds(0.2 + 0.1 + 0.1); // the video, the shower's start, a few coins
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_FLOAT_EQ(coins(), kCoinsAtStart + 15000) << "not credited yet";
    // The remaining credit must be paid as the coins manager goes, since no coin is left to bring
    // it. The balance lives in the game manager and can still be read afterwards.
    engine::destroy(coinsManager.gameObject()); // the scene goes
    frames(1);
    EXPECT_FLOAT_EQ(coins(), kCoinsAtStart + 15000 + 30000);
    // The last coin will never land, so the exit has to come from the timeout. The wait covers
    // that timeout and the pause before leaving.
    seconds(MultiplyLevelEndMoney::kCoinsTimeout + 1.5);
    EXPECT_EQ(levelManager->leaves, 1) << "an interrupted shower does not leave the player on the screen";
}

TEST_F(MultipliedReward, WithNoVideoTheClaimIsLockedAndNoThanksTellsTheSdkThenLeaves) {
    // Must come before showScreen: the claim button is expected to be locked as soon as the screen
    // is up.
    useAds(engine::AdsMode::None);
    addCoinsManager();
    earn(800);
    MultiplyLevelEndMoney& reward = showScreen();
    EXPECT_FALSE(reward.gameObject().getComponent<engine::Button>()->interactable);
    // Goes around the locked button by calling the method itself, which must refuse too.
    reward.Multiply();
    seconds(1.0);
    EXPECT_TRUE(payments.empty());
    reward.GoToNextScene();
    seconds(0.9);
    EXPECT_EQ(levelManager->leaves, 0) << "a second's pause first";
    seconds(0.5);
    EXPECT_EQ(levelManager->leaves, 1);
    // The player left without asking for a video, so the refusal is reported even though none was
    // on offer. The next test holds the other side: once a video was asked for, nothing is
    // reported.
    EXPECT_NE(analytics().find("rewarded_video_declined"), std::string::npos);
    EXPECT_FLOAT_EQ(coins(), kCoinsAtStart + 800);
}

TEST_F(MultipliedReward, AVideoClosedUnwatchedPaysNothingAndTheClaimCanBeTriedAgain) {
    useAds(engine::AdsMode::Skip);
    addCoinsManager();
    earn(800);
    MultiplyLevelEndMoney& reward = showScreen();
    reward.ChangeMultiplier(2);
    reward.Multiply();
    seconds(1.0);
    EXPECT_TRUE(payments.empty());
    EXPECT_EQ(levelManager->leaves, 0);
    // The claim locks the button while it runs, so a video that ends without a reward has to
    // unlock it again.
    EXPECT_TRUE(reward.gameObject().getComponent<engine::Button>()->interactable);
    reward.GoToNextScene();
    seconds(1.5);
    EXPECT_EQ(levelManager->leaves, 1);
    EXPECT_EQ(analytics().find("rewarded_video_declined"), std::string::npos) << "a video was asked for";
    EXPECT_FLOAT_EQ(coins(), kCoinsAtStart + 800);
}

} // namespace
