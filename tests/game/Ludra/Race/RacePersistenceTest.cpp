/*
 * Checks that race progress survives being turned into JSON and back, and that partial or mistyped
 * text still loads. Exact strings pin the member names, their order and the way times and numbers
 * are written, so a change to one of these shows up as a changed save format. The loading tests
 * call RacesPersistenceData::fromJson directly, while the creation and reload tests drive a
 * controller and read what it has stored.
 */
#include "Ludra/Race/RacesPersistenceData.h"

#include "game/Ludra/Race/RaceControllerFixture.h"

#include "engine/storage/JsonReader.h"

#include <gtest/gtest.h>

using namespace Ludra::Race;
using namespace std::chrono;
using engine::UtcClock;
using LudraTest::kStart;

namespace {

class RacePersistenceTest : public LudraTest::RaceControllerFixture {};

std::string textOf(const RacesPersistenceData& data) {
    engine::JsonWriter out;
    data.toJson(out);
    return out.take();
}

} // namespace

TEST_F(RacePersistenceTest, ANewRaceIsStoredInTheFeaturesExactForm) {
    // With one entry left, the player's country index can only be 0, as the expected text has it.
    data->FakePlayersData.Countries.resize(1); // one flag, so the player's is known

    controller().CreateRace("levels");

    // Unset times are written as empty strings, and Opponents is still empty before the player
    // joins. CurrentRace and TotalRacesCompleted already read 1: creating the race is enough to
    // move them.
    EXPECT_EQ(stored(),
              R"({"FeatureStarted":true,"CurrentRace":1,"TotalRacesCompleted":1,"LevelPlayer":0,"Races":[)"
              R"({"_startTime":"","_createTime":"2026-12-22T21:08:01Z","_finishTime":"","Joined":false,)"
              R"("IsFirst":true,"Finished":false,"TempProgress":0,"TotalRacesCompleted":1,"LevelPlayer":0,)"
              R"("Opponents":[],"Player":{"_totalGoal":10,"country":0,"progression":0,"name":"You"},)"
              R"("RaceID":"levels"}]})");
}

TEST_F(RacePersistenceTest, AStoredRecordWithOpponentsReadsAndWritesBackTheSameText) {
    const std::string text =
        R"({"FeatureStarted":true,"CurrentRace":2,"TotalRacesCompleted":5,"LevelPlayer":0,"Races":[)"
        R"({"_startTime":"2026-12-22T21:10:00Z","_createTime":"2026-12-22T21:08:01Z",)"
        R"("_finishTime":"2026-12-23T09:10:00Z","Joined":true,"IsFirst":false,"Finished":true,"TempProgress":3,)"
        R"("TotalRacesCompleted":5,"LevelPlayer":0,"Opponents":[{"_totalGoal":10,"country":2,"progression":0,)"
        R"("name":"Bo","_followPlayerRatio":0.95,"_aiProgressionTable":[40.5,88.25,130.1],)"
        R"("persistentProgression":2,"_startTime":"2026-12-22T21:10:00Z","_aiProgression":0}],)"
        R"("Player":{"_totalGoal":10,"country":1,"progression":7,"name":"You"},"RaceID":"levels"}]})";
    const auto document = engine::JsonReader::parse(text);
    ASSERT_TRUE(document);

    const auto data = RacesPersistenceData::fromJson(*document);

    // Comparing the text also covers number formatting: 0.95 is held as a float and must come out
    // as 0.95, not as 0.949999988.
    EXPECT_EQ(textOf(data), text);
    ASSERT_EQ(data.Races.size(), 1u);
    const auto& race = *data.Races[0];
    EXPECT_EQ(race.StartTime(), sys_days(2026y / December / 22) + hours(21) + minutes(10));
    EXPECT_EQ(race.FinishedTime(), sys_days(2026y / December / 23) + hours(9) + minutes(10));
    ASSERT_EQ(race.Opponents.size(), 1u);
    EXPECT_EQ(race.Opponents[0].FollowPlayerRatio(), 0.95f);
    EXPECT_EQ(race.Opponents[0].ProgressionTable(), (std::vector<float>{40.5f, 88.25f, 130.1f}));
}

TEST_F(RacePersistenceTest, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    const auto document = engine::JsonReader::parse(
        R"({"CurrentRace":"two","Extra":{"x":1},"Races":[{"RaceID":"levels","Player":null,"Opponents":[{"name":"Bo"}]}]})");
    ASSERT_TRUE(document);

    const auto data = RacesPersistenceData::fromJson(*document);

    // Three ways to lack a value are covered: a string where a number belongs, a null Player and
    // members left out. Each leaves the default, and the opponent that has nothing but a name is
    // still kept.
    EXPECT_EQ(data.CurrentRace, 0);
    EXPECT_FALSE(data.FeatureStarted);
    ASSERT_EQ(data.Races.size(), 1u);
    EXPECT_EQ(data.Races[0]->Player.name, "");
    ASSERT_EQ(data.Races[0]->Opponents.size(), 1u);
    EXPECT_EQ(data.Races[0]->Opponents[0].name, "Bo");
    EXPECT_TRUE(data.Races[0]->Opponents[0].ProgressionTable().empty());
}

TEST_F(RacePersistenceTest, AMemberOfTheWrongTypeKeepsItsDefaultAndIsNamedInTheLog) {
    const struct {
        const char* text;
        const char* member; // named in the warning
    } cases[] = {
        {R"({"FeatureStarted":"yes"})", R"(member "FeatureStarted" holds a string where true or false belongs)"},
        {R"({"CurrentRace":"x"})", R"(member "CurrentRace" holds a string where a whole number belongs)"},
        {R"({"TotalRacesCompleted":1e308})", R"(member "TotalRacesCompleted" holds 1e+308, not a 32-bit whole number)"},
        {R"({"CurrentRace":1.5})", R"(member "CurrentRace" holds 1.5)"},
        {R"({"Races":{}})", R"(member "Races" holds an object where an array belongs)"},
        {R"({"Races":[7]})", R"(member "Races" holds a number where objects in an array belongs)"},
        {R"({"Races":[{"Player":[]}]})", R"(member "Player" holds an array where an object belongs)"},
        {R"({"Races":[{"Opponents":[{"_aiProgressionTable":"x"}]}]})", R"(member "_aiProgressionTable" holds a string)"},
    };
    for (const auto& c : cases) {
        const auto document = engine::JsonReader::parse(c.text);
        ASSERT_TRUE(document) << c.text;
        // The capture starts after parsing and is new for each case, so a match must come from
        // this fromJson call.
        engine::LogCapture capture;

        const auto data = RacesPersistenceData::fromJson(*document);

        EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, c.member)) << c.text;
        EXPECT_FALSE(data.FeatureStarted) << c.text;
        EXPECT_EQ(data.CurrentRace, 0) << c.text;
        EXPECT_EQ(data.TotalRacesCompleted, 0) << c.text;
    }
}

TEST_F(RacePersistenceTest, AReloadKeepsEveryFieldAndReattachesTheOpponents) {
    data->Races.push_back(LudraTest::raceDefinition("kills", RaceEventTypes::KillEnemy));
    createAndJoin("levels");
    createAndJoin("flawless");
    // Not joined, so its 30-minute join window keeps running; after the 20 minutes below, 10 are
    // left.
    controller().CreateRace("arrive");
    createAndJoin("kills");
    UtcClock::advance(minutes(20));
    controller().CompleteLevel();
    controller().CompleteLevel();
    // Losing clears the streak of "flawless", while "levels" keeps its 2 wins; the checks after
    // the reload rely on that difference.
    controller().LoseLevel();
    controller().CompleteGoal(RaceEventTypes::KillEnemy, 10);
    controller().Update(); // "kills" finishes, won
    const std::string before = stored();

    // The new controller loads what the first one stored, so equal text means that nothing was
    // lost or altered on the way in.
    auto reloaded = makeController();

    EXPECT_EQ(textOf(reloaded->PersistenceData()), before);
    ASSERT_EQ(reloaded->GetAllActiveRaces().size(), 4u);
    const auto levels = reloaded->GetActiveRace("levels");
    EXPECT_EQ(levels->Player().progression, 2);
    EXPECT_TRUE(levels->IsFirst());
    EXPECT_TRUE(reloaded->GetActiveRace("kills")->Finished());
    EXPECT_EQ(reloaded->GetActiveRace("flawless")->TempProgress(), 0);
    EXPECT_EQ(reloaded->GetActiveRace("arrive")->RemainingTimeToJoin(), minutes(10));

    // The reloaded opponents read the reloaded player.
    const RaceEventPlayerAI* hard = nullptr;
    for (const auto& opponent : levels->Opponents()) {
        if (opponent.FollowPlayerRatio() >= 0.9f) hard = &opponent;
    }
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(reloaded->GetRaceFromPlayer(*hard), levels);
    // The timetable can't explain a 9: 90 minutes over 10 points is 9 minutes a point, and with
    // gaps of at least 60 percent of that, 20 minutes yield 3 points at most. A ratio of 0.9 or
    // more of the reloaded player's 10 gives at least 9; an opponent still bound to the old record
    // would see a player at 2.
    levels->Player().progression = 10;
    EXPECT_GE(hard->Progression(), 9);
}
