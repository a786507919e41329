/*
 * Drives FinishUI over empty placeholder screens to check which end screen opens, after what
 * delay, and that the level is left once even when several ways out compete. Tests step one frame
 * after set-up, then trigger an ending through ActivateWinningUI, ActivateLoosingUI or a boat
 * crash, and let time run. The outcome is read from three places: the screens' active flags, the
 * level manager's leave count and the screen names collected from levelLeftEvent. The screens
 * start inactive, so one found active has been opened since.
 */
#include "RewardFixture.h"

#include "LevelEnd/Reward/FinishUI.h"
#include "LevelEnd/Reward/MultiplyLevelEndMoney.h"
#include "Project/Finish/FinishCrash.h"
#include "Project/Finish/LevelEndCube.h"
#include "engine/ui/Button.h"

#include <vector>

namespace {

class FinishScreens : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        left = FinishUI::levelLeftEvent.add([this](const std::string& screen) { screensLeftFrom.push_back(screen); });
        // The batch lasts until SetUp returns, so FinishUI has its four screens assigned before
        // the batch closes.
        engine::World::ActivationBatch batch(world);
        engine::GameObject& holder = engine::GameObject::create("FightScreens");
        finish = &holder.addComponent<FinishUI>();
        finish->winningUI = child(holder, "WinScreen", false);
        finish->loosingUI = child(holder, "LoseScreen", false);
        finish->multiplierLevelEnd = child(holder, "CrashReward", false);
        finish->cubeLevelEndTransition = child(holder, "CrashScreen", false);
        boat = &engine::GameObject::create("Boat");
        boat->setTag("Player");
        boat->transform().setPosition({0, 0.5f, 280});
    }
    void TearDown() override {
        FinishUI::levelLeftEvent.remove(left);
        RewardFixture::TearDown();
    }

    // The boat running into a finish cube that still stands ahead of it.
    void crash() {
        // Each call makes a cube of its own, so a second crash in a test comes from a different
        // cube, and ignoring it can't rest on state kept in the first one.
        LevelEndCube* cube = nullptr;
        {
            engine::World::ActivationBatch batch(world);
            cube = &engine::GameObject::create("Cube").addComponent<LevelEndCube>();
            cube->health = 500;
        }
        frames(1);
        // Calls the cube's entry handler directly in place of a physics contact, which keeps the
        // moment of the crash exact to the frame.
        cube->OnEnter(*boat);
    }
    bool shown(const engine::Ref<engine::GameObject>& screen) const { return screen->activeSelf(); }

    FinishUI* finish = nullptr;
    engine::GameObject* boat = nullptr;
    std::vector<std::string> screensLeftFrom;
    engine::ListenerId left;
};

struct CrashCase {
    int level;
    bool multiplierScreen; // else the short crash screen, which leaves by itself
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// CrashCase; without it a failing case would be printed as raw bytes.
void PrintTo(const CrashCase& c, std::ostream* out) { *out << "level " << c.level; }

class CrashEndings : public FinishScreens, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashEndings, TheBoatSinksThenTheLevelShowsItsCrashScreen) {
    playLevel(GetParam().level);
    frames(1);
    crash();
    // The checks follow one timeline from the crash: at 0.6 s the boat is down and no screen is
    // up, at 1.6 s the screen is open but nobody has left, and after transitionSeconds plus 0.2 s
    // more the short screen has left.
    seconds(0.6);
    EXPECT_NEAR(boat->transform().position().y, -1.0f, 0.01f) << "the boat has sunk at the strip";
    EXPECT_FALSE(finish->Showing()) << "a moment passes first";
    seconds(1.0);
    // Both screens are checked in both cases, so opening the wrong one, or the two together, fails
    // as well.
    EXPECT_EQ(shown(finish->multiplierLevelEnd), GetParam().multiplierScreen);
    EXPECT_EQ(shown(finish->cubeLevelEndTransition), !GetParam().multiplierScreen);
    EXPECT_EQ(levelManager->leaves, 0);
    seconds(finish->transitionSeconds + 0.2);
    if (GetParam().multiplierScreen) {
        EXPECT_EQ(levelManager->leaves, 0) << "the multiplier screen waits for the player";
    } else {
        EXPECT_EQ(levelManager->leaves, 1);
        EXPECT_EQ(screensLeftFrom, std::vector<std::string>{FinishUI::kCrashScreen});
    }
}

// Levels 3 and 4 pin the boundary: up to 3 the multiplier screen opens, from 4 on the short one.
// Levels 1 and 12 sit further out on either side.
INSTANTIATE_TEST_SUITE_P(FinishScreens, CrashEndings,
                         ::testing::Values(CrashCase{1, true}, CrashCase{3, true}, CrashCase{4, false},
                                           CrashCase{12, false}));

TEST_F(FinishScreens, ASecondCrashInTheSameLevelDoesNothing) {
    playLevel(5);
    frames(1);
    crash();
    seconds(1.0);
    // Comes one second after the first crash, while that ending is still running. Level 5 gets the
    // short screen, which leaves by itself, so a restarted ending would show as a second leave
    // within the six seconds.
    crash();
    seconds(6.0);
    EXPECT_EQ(levelManager->leaves, 1);
    EXPECT_EQ(screensLeftFrom.size(), 1u);
}

TEST_F(FinishScreens, TheStripsOwnCrashEndingStandsDownForTheFinishScreens) {
    engine::GameObject* banner = nullptr;
    FinishCrash* stripEnding = nullptr;
    {
        engine::World::ActivationBatch batch(world);
        engine::GameObject& strip = engine::GameObject::create("Strip");
        banner = &child(strip, "Crashed", false);
        stripEnding = &strip.addComponent<FinishCrash>();
        stripEnding->banner = banner;
        // The three seconds waited below are six times this delay, so a strip ending that had not
        // stood down would have shown its banner by then.
        stripEnding->delay = 0.5f;
    }
    playLevel(2);
    frames(1);
    crash();
    seconds(3.0);
    EXPECT_TRUE(stripEnding->StoodDown());
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(levelManager->leaves, 0) << "only the multiplier screen's buttons leave";
    EXPECT_TRUE(shown(finish->multiplierLevelEnd));
}

TEST_F(FinishScreens, TheLosingScreensContinueLeavesOnceHoweverOftenItIsTapped) {
    frames(1);
    finish->ActivateLoosingUI();
    EXPECT_TRUE(shown(finish->loosingUI));
    // Two calls without a frame between them: the first must record the leave at once for the
    // second to be refused.
    finish->Continue();
    finish->Continue();
    frames(5);
    EXPECT_EQ(levelManager->leaves, 1);
    EXPECT_EQ(screensLeftFrom, std::vector<std::string>{FinishUI::kLoseScreen});
}

TEST_F(FinishScreens, TheRewardPathAndTheLosingScreensContinueLeaveOnlyOnce) {
    MultiplyLevelEndMoney* claim = nullptr;
    {
        // The claim button is built under the still inactive winning screen, so it first becomes
        // active when FinishUI opens that screen.
        engine::World::ActivationBatch batch(world);
        engine::GameObject& claimObject = child(*finish->winningUI, "ClaimButton");
        claimObject.addComponent<engine::Button>();
        claim = &claimObject.addComponent<MultiplyLevelEndMoney>();
    }
    frames(1);
    finish->ActivateLoosingUI();
    finish->ActivateWinningUI(true); // the fight ended after all: the reward screen replaces the losing one
    seconds(finish->winDelay + 0.1);
    EXPECT_FALSE(shown(finish->loosingUI));
    EXPECT_TRUE(shown(finish->winningUI));
    // Starts the reward route, which pauses before it leaves, so Continue below lands inside that
    // pause. The test doesn't fix which route wins, only that the two together leave once; hence
    // it checks the number of names and not the name.
    claim->GoToNextScene();
    finish->loosingUI->setActive(true); // a losing screen still reachable (content slip) ...
    finish->Continue();                 // ... and tapped during the reward's pause
    seconds(2.0);
    EXPECT_EQ(levelManager->leaves, 1);
    EXPECT_EQ(screensLeftFrom.size(), 1u);
}

TEST_F(FinishScreens, OnceTheFightIsWonASinkingOpensNoLosingScreen) {
    frames(1);
    finish->ActivateWinningUI(true);
    // The reward screen is still waiting out winDelay here, so the refusal must rest on the fight
    // being won, not on the reward screen being visible. In the opposite order the reward screen
    // replaces the losing one.
    finish->ActivateLoosingUI();
    EXPECT_FALSE(shown(finish->loosingUI));
    seconds(finish->winDelay + 0.1);
    EXPECT_TRUE(shown(finish->winningUI));
    EXPECT_FALSE(shown(finish->loosingUI));
}

// The fight's end leaves the player a moment on the fight (a collapsing monster) before the screen.
TEST_F(FinishScreens, TheRewardScreenOpensAMomentAfterTheFightIsWon) {
    frames(1);
    finish->ActivateWinningUI(true);
    frames(1);
    EXPECT_FALSE(finish->Showing());
    // One frame has already run, so this stops 0.08 s short of winDelay, and the 0.2 s below ends
    // 0.12 s past it. The opening is thus held to a narrow window.
    seconds(finish->winDelay - 0.1);
    EXPECT_FALSE(shown(finish->winningUI)) << "not before its moment";
    seconds(0.2);
    EXPECT_TRUE(shown(finish->winningUI));
}

TEST_F(FinishScreens, ALevelLeftBeforeTheRewardScreenOpensShowsItNever) {
    frames(1);
    finish->ActivateWinningUI(true);
    // Leaves while the delayed opening is pending. The pending opening must then do nothing, or
    // the reward screen would appear over a level that is already being left.
    finish->Leave(FinishUI::kRewardScreen);
    seconds(finish->winDelay + 0.2);
    EXPECT_FALSE(shown(finish->winningUI));
    EXPECT_EQ(levelManager->leaves, 1);
}

TEST_F(FinishScreens, AfterARevivedSinkingTheLosingScreenOpensAgain) {
    frames(1);
    finish->ActivateLoosingUI();
    // FinishUI gets no call about this, so it must not rely on a flag that the losing screen was
    // once opened, or the second sinking would show nothing.
    finish->loosingUI->setActive(false); // what the revive button does
    finish->ActivateLoosingUI();
    EXPECT_TRUE(shown(finish->loosingUI));
    EXPECT_EQ(levelManager->leaves, 0);
}

} // namespace
