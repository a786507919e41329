// The race screens on the shipped templates, driven the way a player would: the offer on the third
// level, joining, the progress screen, the icon and the reward.
#include "game/Ludra/Race/Examples/LevelSceneFixture.h"

#include "Ludra/Core/LudraExtensions.h"
#include "Ludra/Race/RaceController.h"
#include "Ludra/Race/UI/PlacementRewardWidget.h"
#include "Ludra/Race/UI/RaceEventJoinPopup.h"
#include "Ludra/Race/UI/RaceEventPlayerProgressWidget.h"
#include "Ludra/Race/UI/RaceEventProgressPopup.h"
#include "Ludra/Race/UI/RaceEventRewardPopup.h"
#include "Ludra/Race/UI/RaceEventUIController.h"
#include "Ludra/Race/UI/RaceIconWidget.h"
#include "Ludra/Race/UI/RewardWidget.h"

#include "Quirn/State/SaveLoadSystem.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Ludra::Race;
using namespace Ludra::Race::UI;
using engine::UtcClock;

namespace {

// The tests walk through offer, join, progress and claim by pressing buttons and running frames,
// then read the labels and visibility of the screens. offerFirstRace() has to come first: it loads
// the scene and stores the look under which the screen accessors find their screens. Time moves in
// two separate ways: runSeconds() steps frames for animations and on-screen countdowns while the
// UTC clock stays pinned, and UtcClock::advance() moves the race's own time, which takes effect at
// a later update.
class RaceScreens : public LudraTest::LevelSceneFixture {
protected:
    RaceEventUIController& screens() { return *engine::findObjectOfType<RaceEventUIController>(true); }
    const SkinRaceData& look() { return look_; }
    // This and the three accessors below dereference the controller's answer for the stored look,
    // so they may be called only once the screens for that look exist.
    RaceEventJoinPopup& join() { return *screens().JoinPopup(look()); }
    RaceEventProgressPopup& progress() { return *screens().ProgressPopup(look()); }
    RaceEventRewardPopup& reward() { return *screens().RewardPopup(look()); }
    RaceIconWidget& icon() { return *screens().Icon(look()); }

    // A missing label gives a text that no expectation matches, so the test fails with a readable
    // message instead of dereferencing nothing.
    static std::string textOf(const engine::Ref<engine::Text>& text) { return text ? text->text : "<none>"; }
    // Presses the first object of that name under root; the visitor asks to go on only while
    // nothing is found. A failed assertion in here leaves this helper but not the calling test.
    static void press(engine::GameObject& root, const std::string& name) {
        engine::GameObject* found = nullptr;
        root.visitHierarchy(false, [&](const engine::GameObject& object) {
            if (object.name() == name) found = const_cast<engine::GameObject*>(&object);
            return found == nullptr;
        });
        ASSERT_NE(found, nullptr) << name;
        found->getComponent<engine::Button>()->press();
    }

    // The third level, with the first race offered and its screens made.
    void offerFirstRace() {
        loadLevel(3);
        // Just past the half second after which the third level makes its offer.
        runSeconds(0.6);
        ASSERT_TRUE(race().HasAnyRace());
        // The look comes from the race's own definition, so the accessors ask for the same screens
        // that were made for this race.
        look_ = race().GetCurrentRace()->CurrentRaceData()->SkinRaceData;
    }

private:
    SkinRaceData look_;
};

} // namespace

TEST_F(RaceScreens, TheFirstRaceEverOffersItselfAndJoiningOpensTheProgressScreen) {
    engine::LogCapture capture;
    offerFirstRace();
    EXPECT_TRUE(join().IsShown()) << "the first race opens its join screen by itself";
    EXPECT_EQ(textOf(join().titleLabel), "Harbor Race");
    EXPECT_EQ(textOf(join().descriptionLabel), "Finish 10 levels before your rivals!");
    // The race's duration (12 h), not the join window (24 h), running down since the screen opened.
    EXPECT_NEAR(join().timeToJoin, 12 * 3600.0f, 1.0f);
    // Strictly less, because frames have run since the screen opened. This countdown follows frame
    // time, not the pinned clock.
    EXPECT_LT(join().timeToJoin, 12 * 3600.0f);
    // A fraction of a second below 12 hours already drops the label to 11h 59m, as parts of a
    // minute are cut off, not rounded.
    EXPECT_EQ(textOf(join().timer), "11h 59m");
    EXPECT_TRUE(icon().gameObject().activeInHierarchy());
    EXPECT_TRUE(icon().notification->activeSelf());
    EXPECT_EQ(textOf(icon().placement), "");

    press(join().gameObject(), "JoinButton");

    const auto joined = race().GetCurrentRace();
    EXPECT_TRUE(joined->Joined());
    EXPECT_FALSE(join().IsShown());
    EXPECT_TRUE(progress().IsShown());
    EXPECT_TRUE(progress().lookingForPlayers->activeSelf());
    EXPECT_FALSE(icon().notification->activeSelf());
    EXPECT_EQ(textOf(icon().placement), "1st") << "level with every rival reads first";
    // Long enough for the search for players to end and the rivals to be revealed one after
    // another.
    runSeconds(6.0);
    EXPECT_FALSE(progress().lookingForPlayers->activeSelf());
    EXPECT_TRUE(progress().LookingForPlayersShown());
    for (const auto& row : progress().raceEventPlayerWidgets) {
        EXPECT_TRUE(row->playerName->gameObject().activeInHierarchy()) << "every rival revealed";
    }
    EXPECT_EQ(textOf(progress().raceEventPlayerWidgets[0]->playerName), "You");
    EXPECT_EQ(textOf(progress().timeLabel), "12h") << "the clock is pinned: no time has passed";
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 0);
}

TEST_F(RaceScreens, LaterRacesWaitForATapAndLookingForPlayersShowsOnlyOnceAfterJoining) {
    offerFirstRace();
    press(join().gameObject(), "JoinButton");
    runSeconds(6.0);
    press(progress().gameObject(), "Close");
    EXPECT_FALSE(progress().IsShown());

    // The second opening after joining: the search was already shown on the first, so the rows
    // must appear without it.
    icon().OpenRacePopup();
    EXPECT_TRUE(progress().IsShown());
    EXPECT_FALSE(progress().lookingForPlayers->activeSelf()) << "shown on the first opening after joining only";

    // A second race, created once the first is gone, does not open by itself.
    const auto first = race().GetCurrentRace();
    // The race is ended and removed by hand so that a new one can be created as the current race.
    first->Finish(false);
    race().Controller()->CleanFinishedRace(first);
    race().CreateRace();
    // Gives the screens a frame in which they could open by themselves, so the closed join screen
    // below means something.
    world->frame(kFrame);
    const auto second = race().GetCurrentRace();
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsFirst());
    // The screen is looked up by the second race's own look, which need not be the one stored for
    // the first.
    EXPECT_FALSE(screens().JoinPopup(second->CurrentRaceData()->SkinRaceData)->IsShown());
}

TEST_F(RaceScreens, BarsStandInRankOrderWithThePlayerAheadOfTies) {
    offerFirstRace();
    press(join().gameObject(), "JoinButton");
    runSeconds(6.0);
    const auto running = race().GetCurrentRace();
    // Set directly, so that the player stands somewhere among rivals who are partway along instead
    // of at the bottom.
    running->Player().progression = 4;
    // Rivals' progress comes from their timetables: half the race has passed.
    UtcClock::advance(std::chrono::hours(6));
    // The screen is closed before the standings change and opened again after ForceUpdate() has
    // moved the rivals to the new time, so the bars are set out from fresh numbers.
    progress().Hide();
    race().ForceUpdate();
    icon().OpenRacePopup();
    // The bars need frames to settle; their positions are read only after that.
    runSeconds(1.5);

    struct Row {
        float y;
        int progress;
        bool player;
    };
    std::vector<Row> rows;
    for (std::size_t i = 0; i < progress().raceEventPlayerWidgets.size(); ++i) {
        const auto& widget = progress().raceEventPlayerWidgets[i];
        // Widget 0 is the player's, whatever the rank: rank shows in the bar's height on screen,
        // not in its index.
        rows.push_back({widget->gameObject().getComponent<engine::RectTransform>()->anchoredPosition.y,
                        widget->ShownProgression(), i == 0});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.y > b.y; }); // top first
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GE(rows[i - 1].progress, rows[i].progress) << "row " << i;
        if (rows[i].player) {
            // With the player at 4, a rival also at 4 must stand below, so the row directly above
            // the player needs at least 5.
            EXPECT_GT(rows[i - 1].progress, rows[i].progress) << "the player ranks ahead of a tie";
        }
    }
    // PlaceIndex() counts from zero, while the label and the rows below count from one.
    const int place = running->PlaceIndex() + 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].player) {
            EXPECT_EQ(static_cast<int>(i) + 1, place);
        }
    }
    EXPECT_EQ(textOf(icon().placement), Ludra::Core::LudraExtensions::ToOrdinaryNumber(place));
}

TEST_F(RaceScreens, TimersStopAtZeroInsteadOfGoingNegative) {
    offerFirstRace();
    // Two seconds of frames against half a second left: without a stop at zero the value would end
    // near -1.5.
    join().timeToJoin = 0.5f;
    runSeconds(2.0);
    EXPECT_EQ(join().timeToJoin, 0.0f);
    EXPECT_EQ(textOf(join().timer), "0m");

    // The icon keeps its own countdown, so its stop at zero is checked separately from the join
    // screen's.
    icon().timeToJoin = 0.5;
    runSeconds(2.0);
    EXPECT_EQ(icon().timeToJoin, 0.0);
    EXPECT_EQ(textOf(icon().timer), "0m");
}

TEST_F(RaceScreens, RewardRowsFollowTheRewardsAndTheirTooltipsOpenOneAtATime) {
    offerFirstRace();
    RewardWidget& rewards = *join().rewardWidget;
    ASSERT_EQ(rewards.placementRewardWidget.size(), 3u);
    EXPECT_EQ(textOf(rewards.placementRewardWidget[0]->rewardAmountText), "10000");
    EXPECT_EQ(textOf(rewards.placementRewardWidget[2]->rewardAmountText), "2500");

    // A copy, so that cutting the rewards to two leaves the running race's definition with its
    // three.
    RaceEventData fewer = *race().GetCurrentRace()->CurrentRaceData();
    fewer.Rewards.resize(2);
    rewards.Setup(fewer);
    EXPECT_TRUE(rewards.placementRewardWidget[1]->gameObject().activeSelf());
    // The spare row is hidden, not removed: index 2 stays valid, and a later setup with three
    // rewards has a row to use.
    EXPECT_FALSE(rewards.placementRewardWidget[2]->gameObject().activeSelf());

    auto& first = *rewards.placementRewardWidget[0];
    auto& second = *rewards.placementRewardWidget[1];
    first.ToggleToolTip();
    EXPECT_TRUE(first.ToolTipOpen());
    // Opening one tooltip has to close the one already open in another row; toggling the same row
    // again closes it and leaves none open.
    second.ToggleToolTip();
    EXPECT_FALSE(first.ToolTipOpen());
    EXPECT_TRUE(second.ToolTipOpen());
    second.ToggleToolTip();
    EXPECT_FALSE(second.ToolTipOpen());
}

TEST_F(RaceScreens, AWonRaceShowsItsResultPaysOnceAtClaimAndIsThenRemoved) {
    offerFirstRace();
    press(join().gameObject(), "JoinButton");
    runSeconds(6.0);
    progress().Hide();
    const auto running = race().GetCurrentRace();
    // One short of the goal, so the win comes through CompleteLevel() as in play: with a goal of
    // 10, 9 becomes 10.
    running->Player().progression = running->Player().TotalGoal() - 1;
    race().CompleteLevel();
    // The icon's texts are read after a frame, which lets it take up the finished state.
    world->frame(kFrame);
    EXPECT_TRUE(running->Finished());
    EXPECT_EQ(textOf(icon().finishText), "You Won!");
    EXPECT_EQ(textOf(icon().timer), "Finished");
    EXPECT_TRUE(icon().finishedObject->activeSelf());

    // With a prize waiting, the same tap that otherwise opens just the progress screen opens the
    // reward screen as well.
    icon().OpenRacePopup();
    EXPECT_TRUE(progress().IsShown());
    EXPECT_TRUE(reward().IsShown());
    EXPECT_EQ(textOf(reward().rewardAmount), "+10000");
    EXPECT_EQ(textOf(reward().placeLabel), "1st place!");

    press(reward().gameObject(), "ClaimButton");
    // Calls the handler directly instead of through the button, so the guard against a second
    // payment must hold in the popup or behind it. A double payment would show as 20000 below.
    reward().ClaimReward(); // a second tap that arrives anyway pays nothing more
    runSeconds(1.0);
    EXPECT_FALSE(reward().IsShown());
    EXPECT_FALSE(progress().IsShown());
    EXPECT_FALSE(race().HasAnyRace());
    EXPECT_FLOAT_EQ(game().GetResource(0), 10000.0f);
    EXPECT_FALSE(icon().gameObject().activeSelf());
}

// The claim removes the race from the store: a kill right after must not lose the prize, so by the
// time the removal is written the coins are in the player file.
TEST_F(RaceScreens, AClaimedPrizeIsInThePlayerFileBeforeTheRaceIsRemoved) {
    offerFirstRace();
    press(join().gameObject(), "JoinButton");
    runSeconds(6.0);
    progress().Hide();
    const auto running = race().GetCurrentRace();
    running->Player().progression = running->Player().TotalGoal() - 1;
    race().CompleteLevel();
    world->frame(kFrame);
    icon().OpenRacePopup();
    ASSERT_TRUE(reward().IsShown());

    // Empty means the removal was never announced, and -1 that it was announced with no player
    // file on disk, so the two failures can be told apart.
    std::optional<float> savedWhenRemoved;
    // The player file is read while the removal is being announced; looking after the claim could
    // not show which of the two was written first.
    race().Controller()->onRaceDeleted.add(icon(), [&](std::shared_ptr<RaceEvent>) {
        const auto saved = Quirn::Common::SaveLoadSystem::LoadPlayer();
        savedWhenRemoved = saved ? saved->resource : -1.0f;
    });
    press(reward().gameObject(), "ClaimButton");
    // No frame has run since the press, so both the credit and the removal must happen within the
    // press itself and not wait for the flying coins.
    ASSERT_TRUE(savedWhenRemoved) << "the claim removed the race";
    EXPECT_FLOAT_EQ(*savedWhenRemoved, 10000.0f);
    runSeconds(1.0);
    // Read again once the coins have had time to land: a landing that also paid would bring the
    // balance to 20000.
    EXPECT_FLOAT_EQ(game().GetResource(0), 10000.0f) << "credited once, with the coins only shown flying";
    EXPECT_FLOAT_EQ(Quirn::Common::SaveLoadSystem::LoadPlayer()->resource, 10000.0f);
}

TEST_F(RaceScreens, ALostRaceWithoutAPrizeShowsOnlyTheProgressScreenAndClosingRemovesIt) {
    offerFirstRace();
    press(join().gameObject(), "JoinButton");
    runSeconds(6.0);
    progress().Hide();
    const auto running = race().GetCurrentRace();
    // Every rival's timetable has run out; the player has done nothing.
    UtcClock::advance(std::chrono::hours(13));
    // Thirteen hours are past the race's twelve, but moving the clock finishes nothing by itself;
    // the frames let the race notice the time.
    runSeconds(0.2);
    ASSERT_TRUE(running->Finished());
    EXPECT_FALSE(running->HasReward());
    EXPECT_EQ(textOf(icon().finishText), "You Lost!");

    // The tap opens just the standings here, as there is nothing to claim. Closing them is then
    // what removes the race, at once and without another frame.
    icon().OpenRacePopup();
    EXPECT_TRUE(progress().IsShown());
    EXPECT_FALSE(reward().IsShown());
    press(progress().gameObject(), "Close");
    EXPECT_FALSE(race().HasAnyRace());
}

TEST_F(RaceScreens, AnOfferLeftOpenPastItsJoinWindowClosesAsTheRaceEnds) {
    offerFirstRace();
    ASSERT_TRUE(join().IsShown());
    // Exactly the length of the join window, so the very moment it ends already counts as too
    // late.
    UtcClock::advance(std::chrono::hours(24));
    world->frame(kFrame);
    // The race ends although Join was never pressed, and it stays the current race, so the icon
    // can still show how it ended.
    EXPECT_TRUE(race().GetCurrentRace()->Finished());
    EXPECT_FALSE(join().IsShown());
    EXPECT_EQ(textOf(icon().finishText), "You Lost!");
}
