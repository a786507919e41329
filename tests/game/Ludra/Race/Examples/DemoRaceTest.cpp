// The game's hook-up of the race: the feature's template, the offer on the third level, finished
// levels, analytics and rewards, on a real level scene.
#include "game/Ludra/Race/Examples/LevelSceneFixture.h"

#include "Ludra/Race/RaceController.h"

#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/State/SaveLoadSystem.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Ludra::Race;
using Ludra::Race::Examples::DemoRace;

namespace {

// Each test loads a level scene, drives the race through race() or the level manager, and then
// checks what came out: listener calls, the player file, the analytics lines or the coin balance.
// A level must be loaded before demoRace() is used, since it dereferences the object found in the
// scene, and that same object owns the listeners the tests add. joinedRace() goes straight to a
// running race without waiting for the level to offer one.
class DemoRaceTest : public LudraTest::LevelSceneFixture {
protected:
    DemoRace& demoRace() { return *engine::findObjectOfType<DemoRace>(); }

    std::shared_ptr<RaceEvent> joinedRace() {
        race().CreateRace();
        const auto current = race().GetCurrentRace();
        race().Join(current->Id());
        return current;
    }
};

} // namespace

TEST_F(DemoRaceTest, TheFeatureTemplateIsMadeOnceHoweverOftenALevelLoads) {
    int ready = 0;
    for (int i = 0; i < 3; ++i) {
        loadLevel(5);
        // The listener is added on the first pass only, when loadLevel has already made the
        // feature ready, so its single call comes from the registration itself. The two later
        // loads must add none.
        if (i == 0) {
            race().AddOnReadyListener(demoRace(), [&] { ++ready; });
        }
    }
    EXPECT_EQ(engine::findObjectsOfType<RaceController>(true).size(), 1u);
    EXPECT_NE(engine::GameObject::find("LudraRacePrefab"), nullptr);
    EXPECT_TRUE(race().IsInitialized());
    EXPECT_EQ(ready, 1) << "an already ready feature calls a new listener once, at once";
}

TEST_F(DemoRaceTest, ARaceIsOfferedHalfASecondIntoTheThirdLevelOfTheRaceVariantOnly) {
    // The last three rows each change one value of the offered pair 3/1: the level below, the
    // level above, and the other variant.
    const struct {
        int level, variant;
        bool offered;
    } cases[] = {{3, 1, true}, {2, 1, false}, {4, 1, false}, {3, 0, false}};
    for (const auto& c : cases) {
        store().deleteAll();
        world->loadSceneNow("test/LevelFlowOnly"); // leaves the race of the last case behind
        // Wiping the store does not empty a controller that is still alive, and a race left in it
        // would make HasAnyRace() true before this case has offered anything.
        for (const auto& live : race().GetAllActiveRaces()) {
            race().Controller()->CleanFinishedRace(live);
        }
        loadLevel(c.level, c.variant);
        // The half-second mark falls between the two checks: with the frame loadLevel runs, about
        // 0.42 s have passed at the first and about 0.62 s at the second.
        runSeconds(0.4);
        EXPECT_FALSE(race().HasAnyRace()) << c.level << "/" << c.variant;
        runSeconds(0.2);
        EXPECT_EQ(race().HasAnyRace(), c.offered) << c.level << "/" << c.variant;
    }
}

TEST_F(DemoRaceTest, LeavingALevelCountsOnceForEachRunningRaceAndReportsWhereTheRaceStands) {
    loadLevel(3);
    const auto running = joinedRace();
    std::vector<Examples::RaceStatus> reported;
    DemoRace::raceStatusEvent.add(demoRace(), [&](const Examples::RaceStatus& status) { reported.push_back(status); });

    // Leaving by the failing way out still earns the point, so progression goes from 0 to 1. Were
    // the second call counted too, it would read 2 and a second status would be reported.
    game().levelManager->GotoNextSceneFail();
    game().levelManager->GotoNextScene(); // a second way out while leaving; a level counts once
    runSeconds(0.3);

    EXPECT_EQ(running->Player().progression, 1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].raceId, running->Id());
    EXPECT_EQ(reported[0].state, "running");
    EXPECT_EQ(reported[0].progress, 1);
    EXPECT_EQ(reported[0].goal, running->Player().TotalGoal());
    EXPECT_GE(reported[0].place, 1);
    EXPECT_EQ(reported[0].rivals.size(), running->Opponents().size());
}

// A kill between the two writes of a level left must not count the level twice: had the race's point been
// stored first, the level replayed from the older player file would earn it again. So when the race's
// point is written, the player file already holds the level left.
TEST_F(DemoRaceTest, ALevelCountsForTheRacesOnlyOnceThePlayerFileHoldsIt) {
    loadLevel(3);
    const auto running = joinedRace();
    // Stays empty if the listener never runs, which keeps "not counted" apart from the 0 that
    // stands for a missing player file.
    std::optional<int> savedLevelWhenCounted;
    race().Controller()->onCompleteRaceEventGoal.add(demoRace(), [&](std::shared_ptr<RaceEvent>) {
        // The file is read inside the callback because only its content at that moment shows the
        // order of the writes; after the transition both would be on disk either way.
        const auto saved = Quirn::Common::SaveLoadSystem::LoadPlayer();
        savedLevelWhenCounted = saved ? saved->playCounter : 0;
    });
    game().levelManager->GotoNextSceneFail();
    runSeconds(0.3);
    ASSERT_TRUE(savedLevelWhenCounted) << "the level was counted";
    // The level was loaded as 3 and leaving it moves playCounter on to 4. A 3 here would mean the
    // race was told before the player file was saved.
    EXPECT_EQ(*savedLevelWhenCounted, 4);
    EXPECT_EQ(running->Player().progression, 1);
}

TEST_F(DemoRaceTest, EveryRaceStepWritesOneAnalyticsLine) {
    loadLevel(3);
    const auto running = joinedRace();
    // Two short of the goal, so the two calls below log the last two steps: with a goal of 10,
    // progress starts at 8 and the lines read 9 and 10. Setting the field directly logs nothing.
    running->Player().progression = running->Player().TotalGoal() - 2;
    race().CompleteLevel();
    race().CompleteLevel(); // reaches the goal and wins
    const std::string key = "RACE:1_" + running->Id();
    const int last = running->Player().TotalGoal();
    // The whole list is compared, so an extra, missing or reordered line fails. The win must come
    // after the progress line that reached the goal.
    EXPECT_EQ(designEvents(), (std::vector<std::string>{key + ":CREATED", key + ":JOIN",
                                                        key + ":PROGRESS:" + std::to_string(last - 1),
                                                        key + ":PROGRESS:" + std::to_string(last), key + ":WIN"}));
}

TEST_F(DemoRaceTest, AClaimedRewardFliesItsCoinsCreditsItOnceAndSavesThePlayerFileAtOnce) {
    loadLevel(5);
    auto* coins = engine::findObjectOfType<Quirn::Common::CoinsManager>();
    ASSERT_NE(coins, nullptr);
    const std::size_t idle = coins->IdleCoinCount();
    race().ClaimReward({2500, {}, "coins"});
    // The lowest idle count is kept over the half second of frames, since coins that land and
    // become idle again would hide how many had flown.
    std::size_t fewestIdle = idle;
    for (int frame = 0; frame < 30; ++frame) {
        world->frame(kFrame);
        fewestIdle = std::min(fewestIdle, coins->IdleCoinCount());
    }
    // 2500 / 1000 is 2.5, rounded up, so the last coin stands for the remaining 500.
    EXPECT_EQ(idle - fewestIdle, 3u) << "2500 at 1000 a coin flies three coins";
    EXPECT_FLOAT_EQ(game().GetResource(0), 2500.0f);
    const auto saved = Quirn::Common::SaveLoadSystem::LoadPlayer();
    ASSERT_TRUE(saved) << "saved with the claim, not at the next level transition";
    EXPECT_FLOAT_EQ(saved->resource, 2500.0f);
}

TEST_F(DemoRaceTest, TheClaimIsHeardWhileEnabledAndOnceAfterBeingSwitchedOffAndOn) {
    loadLevel(5);
    demoRace().setEnabled(false);
    race().ClaimReward({1000, {}, "coins"});
    runSeconds(0.5);
    // The claim made while switched off is dropped, not held back: the final balance below is
    // 1000. A claim replayed on enabling, or a listener subscribed twice, would make it 2000.
    EXPECT_FLOAT_EQ(game().GetResource(0), 0.0f);

    demoRace().setEnabled(true);
    race().ClaimReward({1000, {}, "coins"});
    runSeconds(0.5);
    EXPECT_FLOAT_EQ(game().GetResource(0), 1000.0f);
}
