/*
 * Drives a RaceController through the life of its races: creation, joining, progress, finish,
 * removal and reloading from the store. The clock is pinned and moves when a test moves it, so
 * time limits can be checked to the second. Ends that depend on time are decided in Update, which
 * most tests call by hand after moving the clock, while CompleteLevel can finish a won race
 * itself. Results are read from the race objects, from the controller's events and from the JSON
 * text it saves. A restart is played by making a second controller on the same store.
 */
#include "game/Ludra/Race/RaceControllerFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Ludra::Race;
using namespace std::chrono;
using engine::UtcClock;
using LudraTest::kStart;

namespace {

class RaceControllerTest : public LudraTest::RaceControllerFixture {};

// Collects the id and result of finished races in the order they are announced. The listener is
// never removed and holds a reference, so the vector must still exist whenever a race of this
// controller finishes.
void recordFinishes(RaceController& controller, std::vector<std::pair<std::string, bool>>& into) {
    controller.onRaceFinished.add(
        [&into](std::shared_ptr<RaceEvent> race, bool won) { into.emplace_back(race->Id(), won); });
}

} // namespace

// Follows two counters. The index of the next definition goes 0, 1, 2 and back to 0, while the
// running number of races keeps growing: 1, 2, 3, then 4 when "levels" comes round again. Being
// first belongs to race number 1 alone, not to the first run of each definition.
TEST_F(RaceControllerTest, RacesAreCreatedInOrderAndWrapWithTheirOwnNumbers) {
    int created = 0;
    controller().onRaceCreated.add([&](std::shared_ptr<RaceEvent>) { ++created; });
    for (int i = 0; i < 3; ++i) {
        controller().CreateRace();
    }
    const auto& races = controller().GetAllActiveRaces();
    ASSERT_EQ(races.size(), 3u);
    const char* ids[] = {"levels", "arrive", "flawless"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(races[i]->Id(), ids[i]);
        EXPECT_EQ(races[i]->TotalRacesCompleted(), i + 1);
        EXPECT_EQ(races[i]->IsFirst(), i == 0);
    }
    EXPECT_EQ(controller().PersistenceData().CurrentRace, 0);

    // Removing the live race frees its id. Without this, the next CreateRace would meet "levels"
    // still running and make nothing.
    controller().CleanFinishedRace(controller().GetActiveRace("levels"));
    controller().CreateRace();
    const auto again = controller().GetActiveRace("levels");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->TotalRacesCompleted(), 4);
    EXPECT_FALSE(again->IsFirst());

    controller().CreateRace(); // "arrive" is still live: nothing happens
    EXPECT_EQ(controller().GetAllActiveRaces().size(), 3u);
    EXPECT_EQ(controller().PersistenceData().TotalRacesCompleted, 4);
    EXPECT_EQ(created, 4);
}

TEST_F(RaceControllerTest, ANewRaceHasOnlyThePlayerUntilJoined) {
    controller().CreateRace("levels");
    const auto race = controller().GetActiveRace("levels");
    ASSERT_TRUE(race);
    EXPECT_EQ(race->Player().name, "You");
    EXPECT_EQ(race->Player().TotalGoal(), 10);
    EXPECT_EQ(race->Player().progression, 0);
    // The flag is drawn at random, so the test can check only its range: an index from 0 to 2.
    EXPECT_GE(race->Player().country, 0);
    EXPECT_LT(race->Player().country, 3);
    EXPECT_EQ(race->PersistenceData().CreateTime(), kStart);
    EXPECT_TRUE(race->Opponents().empty());
    EXPECT_FALSE(race->Joined());
    EXPECT_EQ(race->RemainingTimeToJoin(), minutes(30));
    EXPECT_THAT(stored(), ::testing::HasSubstr(R"("RaceID":"levels")"));
}

TEST_F(RaceControllerTest, TheDeviceCountryReplacesTheRandomFlagWhenItArrives) {
    std::function<void(const std::string&)> answer;
    // Keeps the callback instead of answering, so the test decides when the country arrives. It
    // has to be set before CreateRace, which is what makes the request.
    controller().RequestCountryCode = [&](std::function<void(const std::string&)> callback) { answer = callback; };
    controller().CreateRace("levels");
    ASSERT_TRUE(answer);
    answer("jp"); // flags match their code in any case
    EXPECT_EQ(controller().GetActiveRace("levels")->Player().country, 1);

    // The answer can come after its race has been removed, so the callback must cope with a race
    // that no longer exists.
    controller().CleanFinishedRace(controller().GetActiveRace("levels"));
    answer("se"); // the race is gone: nothing to change, nothing breaks
}

// Joins the same race four times over, because names and ratios are drawn at random and one round
// could pass by luck. The rounds start 100 hours apart, which also shows that start times come
// from the clock at joining and not from an earlier round.
TEST_F(RaceControllerTest, JoiningSeatsOneHardOneMediumAndTwoEasyOpponents) {
    for (int round = 0; round < 4; ++round) {
        UtcClock::set(kStart + hours(round * 100));
        int joined = 0;
        const auto listener = controller().onRaceJoined.add([&](std::shared_ptr<RaceEvent>) { ++joined; });
        const auto race = createAndJoin("levels");
        ASSERT_TRUE(race);
        EXPECT_EQ(joined, 1);
        // The listener refers to this round's counter, which is gone when the round ends, so it
        // must be removed before the next join.
        controller().onRaceJoined.remove(listener);

        ASSERT_EQ(race->Opponents().size(), 4u);
        std::vector<float> ratios;
        std::vector<std::string> names;
        for (const auto& opponent : race->Opponents()) {
            ratios.push_back(opponent.FollowPlayerRatio());
            names.push_back(opponent.name);
            EXPECT_EQ(opponent.StartTime(), UtcClock::now());
            EXPECT_EQ(opponent.TotalGoal(), 10);
        }
        // Sorting makes the check independent of the seats. In rising order come the two easy
        // opponents at 0.1 to 0.3, the medium one at 0.5 to 0.7 and the hard one at 0.9 to 1.0.
        std::sort(ratios.begin(), ratios.end());
        EXPECT_THAT(ratios, ::testing::ElementsAre(::testing::AllOf(::testing::Ge(0.1f), ::testing::Le(0.3f)),
                                                   ::testing::AllOf(::testing::Ge(0.1f), ::testing::Le(0.3f)),
                                                   ::testing::AllOf(::testing::Ge(0.5f), ::testing::Le(0.7f)),
                                                   ::testing::AllOf(::testing::Ge(0.9f), ::testing::Le(1.0f))));
        std::sort(names.begin(), names.end());
        // In a sorted list equal names stand side by side, so looking at neighbours finds any
        // repeat.
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "names repeat";
        EXPECT_EQ(race->PersistenceData().StartTime(), UtcClock::now());
        EXPECT_THAT(stored(), ::testing::HasSubstr(R"("Joined":true)"));
        controller().CleanFinishedRace(race);
    }
}

TEST_F(RaceControllerTest, AFinishedLevelAdvancesOnlyRunningLevelRaces) {
    // Definitions are added before the first use of controller(), which builds and initializes the
    // controller from them.
    data->Races.push_back(LudraTest::raceDefinition("kills", RaceEventTypes::KillEnemy));
    const auto levels = createAndJoin("levels");
    const auto kills = createAndJoin("kills");
    // A level race that differs from "levels" by not being joined: it has to stay at 0 after both
    // levels.
    controller().CreateRace("arrive"); // not joined
    std::vector<std::string> advanced;
    controller().onCompleteRaceEventGoal.add([&](std::shared_ptr<RaceEvent> race) { advanced.push_back(race->Id()); });
    int progressEvents = 0;
    levels->OnRaceProgress.add([&](RaceEvent&) { ++progressEvents; });

    controller().CompleteLevel();
    controller().CompleteLevel();

    EXPECT_EQ(levels->Player().progression, 2);
    EXPECT_EQ(levels->TempProgress(), 2);
    EXPECT_EQ(kills->Player().progression, 0);
    EXPECT_EQ(controller().GetActiveRace("arrive")->Player().progression, 0);
    EXPECT_EQ(advanced, (std::vector<std::string>{"levels", "levels"}));
    EXPECT_EQ(progressEvents, 2);
}

TEST_F(RaceControllerTest, AFinishedLevelThatAdvancesNothingSavesNothing) {
    controller().CreateRace("levels");
    // Deleting the key turns a save into something visible: if the key is still missing after
    // CompleteLevel, nothing was written.
    store().deleteKey(RaceController::PersistenceKey);
    controller().CompleteLevel();
    EXPECT_FALSE(store().hasKey(RaceController::PersistenceKey));

    controller().JoinRace("levels");
    // Joining saves too, so the key is deleted again. Otherwise the text found below might come
    // from the join and not from the level.
    store().deleteKey(RaceController::PersistenceKey);
    controller().CompleteLevel();
    EXPECT_THAT(stored(), ::testing::HasSubstr(R"("progression":1,"name":"You")"));
}

TEST_F(RaceControllerTest, APlayerOneLevelShortOfTheGoalWinsAtOnce) {
    const auto levels = createAndJoin("levels");
    const auto flawless = createAndJoin("flawless");
    // Sets the progress directly to 9 of 10, so the next level reaches the goal. No Update
    // follows, which shows that CompleteLevel decides this win by itself.
    levels->Player().progression = 9;
    flawless->Player().progression = 9;
    std::vector<std::pair<std::string, bool>> finished;
    recordFinishes(controller(), finished);
    UtcClock::advance(seconds(75));
    // Taken after the joins, which save as well, so the difference counts the level's save alone.
    const int savesBefore = controller().SaveCount();

    controller().CompleteLevel();

    EXPECT_EQ(controller().SaveCount(), savesBefore + 1) << "one save for the level, not one per finish";
    // Finished from the last live race to the first.
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{"flawless", true}, {"levels", true}}));
    EXPECT_TRUE(levels->Finished());
    EXPECT_TRUE(levels->Won());
    // The start is 21:08:01, so 75 seconds later gives 21:09:16, the same moment as in the stored
    // text below.
    EXPECT_EQ(levels->FinishedTime(), kStart + seconds(75));
    EXPECT_THAT(stored(), ::testing::HasSubstr(
                              R"("_finishTime":"2026-12-22T21:09:16Z","Joined":true,"IsFirst":true,"Finished":true)"));
}

// Both races stand at 2 when the level is lost. The ordinary race keeps its 2, the one without
// losing falls to 0, and in both cases the temporary progress follows the real one.
TEST_F(RaceControllerTest, ALostLevelResetsOnlyRacesWithoutLosing) {
    const auto levels = createAndJoin("levels");
    const auto flawless = createAndJoin("flawless");
    controller().CompleteLevel();
    controller().CompleteLevel();

    controller().LoseLevel();

    EXPECT_EQ(levels->Player().progression, 2);
    EXPECT_EQ(levels->TempProgress(), 2);
    EXPECT_EQ(flawless->Player().progression, 0);
    EXPECT_EQ(flawless->TempProgress(), 0);
}

TEST_F(RaceControllerTest, CustomGoalsAdvanceTheirTypeAndTheFrameCheckDecidesTheWin) {
    data->Races.push_back(LudraTest::raceDefinition("kills", RaceEventTypes::KillEnemy, 5));
    const auto kills = createAndJoin("kills");
    const auto levels = createAndJoin("levels");

    // Adds 5 in one step and so reaches the goal of 5, yet the race is still open afterwards.
    // Unlike CompleteLevel, this call leaves the finish to the next Update.
    controller().CompleteGoal(RaceEventTypes::KillEnemy, 5);
    EXPECT_EQ(kills->Player().progression, 5);
    EXPECT_EQ(levels->Player().progression, 0);
    EXPECT_FALSE(kills->Finished());

    controller().Update();
    EXPECT_TRUE(kills->Finished());
    EXPECT_TRUE(kills->Won());
    EXPECT_FALSE(levels->Finished());
}

// An unjoined race is not just dropped when its 30 minutes are over. Update joins it, seats the
// opponents and finishes it as lost, so its listeners and the saved state see an ordinary finished
// race.
TEST_F(RaceControllerTest, ARaceLeftUnjoinedPastItsWindowEndsLost) {
    controller().CreateRace("levels");
    const auto race = controller().GetActiveRace("levels");
    std::vector<std::pair<std::string, bool>> finished;
    recordFinishes(controller(), finished);

    UtcClock::set(kStart + minutes(30) - seconds(1));
    controller().Update();
    EXPECT_FALSE(race->Joined());
    EXPECT_EQ(race->RemainingTimeToJoin(), seconds(1));

    // The limit itself counts as too late: at 29:59 one second is left, at exactly 30:00 the race
    // ends.
    UtcClock::set(kStart + minutes(30));
    controller().Update();
    EXPECT_TRUE(race->Joined());
    EXPECT_TRUE(race->Finished());
    EXPECT_EQ(finished, (std::vector<std::pair<std::string, bool>>{{"levels", false}}));
    // The start is set back by the full 60 minutes a race lasts. Ended at 21:38:01, it counts as
    // started at 20:38:01, for the player and the opponents alike, so no time remains.
    const auto backdated = UtcClock::now() - minutes(60);
    EXPECT_EQ(race->PersistenceData().StartTime(), backdated);
    ASSERT_EQ(race->Opponents().size(), 4u);
    for (const auto& opponent : race->Opponents()) {
        EXPECT_EQ(opponent.StartTime(), backdated);
    }
    EXPECT_EQ(race->RemainingTime(), seconds(0));
    EXPECT_THAT(stored(), ::testing::HasSubstr(R"("Finished":true)"));
}

TEST_F(RaceControllerTest, ARaceEndsWhenItsTimeRunsOut) {
    const auto race = createAndJoin("levels");
    // Leaves the player at 3 of 10, so the end can come only from the clock and must be a loss.
    race->Player().progression = 3;

    UtcClock::set(kStart + minutes(60) - seconds(1));
    controller().Update();
    EXPECT_FALSE(race->Finished());
    EXPECT_EQ(race->RemainingTime(), seconds(1));

    // As with joining, the last moment is already outside: the race is still open at 59:59 and
    // over at 60:00.
    UtcClock::set(kStart + minutes(60));
    controller().Update();
    EXPECT_TRUE(race->Finished());
    EXPECT_FALSE(race->Won());
}

TEST_F(RaceControllerTest, ARaceIsLostWhenTheLeadingOpponentsTimetableEnds) {
    // A smaller percentage makes a faster opponent. With 0.5 the hard one leads, and its timetable
    // ends before the race's own 60 minutes, so the loss below comes from the opponent.
    data->Races[0].RaceEventAiConfig = LudraTest::aiConfig(1.5f, 1.2f, 0.5f);
    const auto race = createAndJoin("levels");
    const RaceEventPlayerAI* leader = race->LeadingOpponent();
    ASSERT_NE(leader, nullptr);
    EXPECT_GE(leader->FollowPlayerRatio(), 0.9f); // the hard one
    for (const auto& opponent : race->Opponents()) {
        EXPECT_LE(leader->FinalTime(), opponent.FinalTime());
    }
    // Cuts the final time to whole seconds. For a final time of 1799.6 the first check runs at
    // 1799, still before the end, and the second at 1800, after it. If the final time is a whole
    // number, the first check shows that the exact moment does not yet end the race.
    const auto lastPoint = seconds(static_cast<long long>(leader->FinalTime()));

    UtcClock::set(kStart + lastPoint);
    controller().Update();
    EXPECT_FALSE(race->Finished());

    UtcClock::set(kStart + lastPoint + seconds(1));
    controller().Update();
    EXPECT_TRUE(race->Finished());
    EXPECT_FALSE(race->Won());
}

TEST_F(RaceControllerTest, CorruptStoredStateIsLoggedAndTheFeatureStartsAfresh) {
    // The text breaks off inside the first race. It must be stored before controller() is first
    // called, because making the controller already reads it.
    store().setString(RaceController::PersistenceKey, R"({"FeatureStarted":true,"Races":[{"RaceID":)");
    engine::LogCapture capture;

    controller().Initialize();

    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "RacesPersistenceData"));
    EXPECT_FALSE(controller().HasAnyRace());
    // The broken text did say true here, so false shows that nothing of a half-read state is kept.
    EXPECT_FALSE(controller().PersistenceData().FeatureStarted);
    controller().CreateRace();
    ASSERT_TRUE(controller().HasAnyRace());
    EXPECT_TRUE(controller().GetCurrentRace()->IsFirst());
}

TEST_F(RaceControllerTest, AStoredNextRacePastTheDefinitionsWrapsToTheFirst) {
    // Index 7 lies past the three definitions. The index starts over at the first, but the number
    // of races does not: the new race is number 8 and so not the first.
    store().setString(RaceController::PersistenceKey,
                      R"({"FeatureStarted":true,"CurrentRace":7,"TotalRacesCompleted":7,"LevelPlayer":0,"Races":[]})");
    engine::LogCapture capture;

    controller().CreateRace();

    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "starting again from the first"));
    const auto race = controller().GetCurrentRace();
    ASSERT_TRUE(race);
    EXPECT_EQ(race->Id(), "levels");
    EXPECT_EQ(race->TotalRacesCompleted(), 8);
    EXPECT_FALSE(race->IsFirst());
}

// Too many opponents or too few names never stop a join. Six wanted with six names seat 4, four
// wanted with Ana twice and Bo seat 2, and three wanted with no names seat nobody; each shortage
// is logged as an error.
TEST_F(RaceControllerTest, OpponentsAreBoundedBySeatsAndDistinctNames) {
    const struct {
        int opponents;
        std::vector<std::string> names;
        std::size_t seated;
        const char* logged;
    } cases[] = {
        {6, {"Ana", "Bo", "Cyd", "Dee", "Eli", "Fen"}, 4, "at most 4"},
        {4, {"Ana", "Ana", "Bo"}, 2, "only 2 distinct names"},
        {3, {}, 0, "only 0 distinct names"},
    };
    for (const auto& c : cases) {
        data = LudraTest::threeRaces();
        data->Races[0].Opponents = c.opponents;
        data->FakePlayersData.Names = c.names;
        // Clears the previous case's race before the new controller reads the store. With the old
        // race still there, the new definitions would not be tried on a fresh one.
        store().deleteAll();
        auto fresh = makeController();
        fresh->CreateRace("levels");
        engine::LogCapture capture;

        fresh->JoinRace("levels");

        const auto race = fresh->GetActiveRace("levels");
        EXPECT_TRUE(race->Joined());
        EXPECT_EQ(race->Opponents().size(), c.seated) << c.opponents;
        EXPECT_TRUE(capture.contains(engine::LogLevel::Error, c.logged)) << c.logged;
    }
}

TEST_F(RaceControllerTest, ARaceWithAnUnreadableStampIsRemovedAndCanStartAgain) {
    controller().CreateRace("levels");
    controller().JoinRace("levels");
    controller().CreateRace("arrive");
    controller().JoinRace("arrive");
    std::string text = stored();
    // The first race's start, rewritten in a locale's form.
    const std::string good = R"({"_startTime":"2026-12-22T21:08:01Z")";
    // Both races were joined in the same second, so this text need not be unique. The search takes
    // the first match, which belongs to "levels" because it was created first.
    const auto at = text.find(good);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, good.size(), R"({"_startTime":"22/12/2026 21:08:01")");
    store().setString(RaceController::PersistenceKey, text);
    engine::LogCapture capture;

    // Loading drops the race with the bad stamp and saves at once, so the stored text is already
    // free of it below. The other race is kept and still advances.
    auto reloaded = makeController();

    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Stored race \"levels\" has an unreadable stamp _startTime"));
    EXPECT_FALSE(reloaded->GetActiveRace("levels"));
    EXPECT_THAT(stored(), ::testing::Not(::testing::HasSubstr(R"("RaceID":"levels")")));
    const auto healthy = reloaded->GetActiveRace("arrive");
    ASSERT_TRUE(healthy);
    reloaded->CompleteLevel();
    EXPECT_EQ(healthy->Player().progression, 1);

    reloaded->CreateRace("levels");
    const auto again = reloaded->GetActiveRace("levels");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->Won());
    EXPECT_FALSE(again->Joined());
}

TEST_F(RaceControllerTest, AStoredRaceWithoutADefinitionTakesNoPart) {
    controller().CreateRace("levels");
    controller().JoinRace("levels");
    // The controllers share this data object, so the second one finds a stored "levels" race that
    // no definition matches any more.
    data->Races[0].Id = "renamed"; // as after a content update
    auto reloaded = makeController();

    const auto orphan = reloaded->GetActiveRace("levels");
    ASSERT_TRUE(orphan);
    EXPECT_FALSE(orphan->Created());
    reloaded->CompleteLevel();
    // Ten hours are far beyond both time limits, so a race with a definition would have ended
    // here. The one without stays listed but neither advances nor finishes, until
    // CleanFinishedRace removes it.
    UtcClock::advance(hours(10));
    reloaded->Update();
    EXPECT_EQ(orphan->Player().progression, 0);
    EXPECT_FALSE(orphan->Finished());

    reloaded->CleanFinishedRace(orphan);
    EXPECT_FALSE(reloaded->HasAnyRace());
    EXPECT_THAT(stored(), ::testing::HasSubstr(R"("Races":[])"));
}

// The other tests call Update themselves. Here the controller is a component of a world, and the
// frame after the 30-minute join window must finish the race without such a call.
TEST_F(RaceControllerTest, TheEngineLoopRunsTheCheckEveryFrame) {
    engine::World world;
    auto& racing = world.createObject("Race").addComponent<RaceController>();
    racing.Data = data;
    racing.Initialize();
    racing.CreateRace("levels");
    world.frame(1.0 / 60);
    EXPECT_FALSE(racing.GetCurrentRace()->Finished());

    UtcClock::advance(minutes(30));
    world.frame(1.0 / 60);
    EXPECT_TRUE(racing.GetCurrentRace()->Finished());
}
