/*
 * Checks how a computer opponent's progress follows from a timetable of seconds since the start, a
 * share of the player's own progress, and the highest value reached so far. Opponents are built
 * from a race definition and a difficulty, or read from JSON where exact timetable entries matter.
 * An opponent needs its race to see the player and the finish, so the tests that read progress go
 * through recordWith and use the copy inside the record. Time comes from UtcClock, which the tests
 * set relative to kStart.
 */
#include "Ludra/Race/RaceEvent.h"
#include "Ludra/Race/RaceEventPlayerAI.h"

#include "game/Ludra/LudraTestSupport.h"

#include "engine/storage/JsonReader.h"
#include "game/Ludra/Race/RaceTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Ludra::Race;
using namespace std::chrono;
using AiType = RaceEventAiConfig::AiType;
using engine::UtcClock;
using LudraTest::kStart;

namespace {

class RaceEventPlayerAITest : public LudraTest::LudraFixture {
protected:
    // A race record holding one opponent, so the opponent can see the player and the finish.
    std::shared_ptr<RacePersistenceData> recordWith(const RaceEventPlayerAI& opponent) {
        // push_back stores a copy, so AttachToRace has to be called on that copy; the opponent
        // passed in stays unattached. Callers must read record->Opponents[0] and keep the record
        // alive while they do.
        auto record = std::make_shared<RacePersistenceData>();
        record->Joined = true;
        record->Player = RaceEventPlayer("You", 0, opponent.TotalGoal());
        record->StartTime(kStart);
        record->Opponents.push_back(opponent);
        record->Opponents.back().AttachToRace(record);
        return record;
    }

    static RaceEventPlayerAI fromText(const char* text) {
        return RaceEventPlayerAI::fromJson(*engine::JsonReader::parse(text));
    }
};

RaceEventData tenPointsInTenMinutes(float share) {
    auto race = LudraTest::raceDefinition("r", RaceEventTypes::FinishXLevels, 10);
    race.TimeToCompleteInMinutes = 10;
    race.RaceEventAiConfig = LudraTest::aiConfig(share, share, share);
    return race;
}

} // namespace

TEST_F(RaceEventPlayerAITest, TimetableGapsStayWithin60To140PercentOfTheMeanGap) {
    const auto race = tenPointsInTenMinutes(0.8f); // 480 s in all, 48 s a point
    double lastPoints = 0.0;
    constexpr int opponents = 50;
    for (int seed = 1; seed <= opponents; ++seed) {
        Ludra::Core::LudraRandom rng(static_cast<std::uint64_t>(seed));
        const RaceEventPlayerAI opponent("Bo", 0, 10, race, AiType::Medium, rng);
        const auto& table = opponent.ProgressionTable();
        ASSERT_EQ(table.size(), 10u);
        float base = 0.0f;
        for (const float entry : table) {
            EXPECT_GE(entry - base, 28.8f - 1e-3f);
            EXPECT_LE(entry - base, 67.2f + 1e-3f);
            // The next gap is measured from the whole second of this entry: after 50.7 the base is
            // 50. Measuring from 50.7 could make a shortest gap look up to a second too small and
            // fail the lower bound.
            base = std::trunc(entry);
        }
        EXPECT_EQ(opponent.FinalTime(), table.back());
        lastPoints += table.back();
    }
    // Dropping the fraction at nine steps takes less than 9 s off the 480 s total, so the 25 s
    // tolerance leaves room for both that and the random spread.
    EXPECT_NEAR(lastPoints / opponents, 480.0, 25.0);
}

TEST_F(RaceEventPlayerAITest, PaceRatioFollowsTheDifficulty) {
    const struct {
        AiType type;
        float low, high;
    } cases[] = {{AiType::Easy, 0.1f, 0.3f}, {AiType::Medium, 0.5f, 0.7f}, {AiType::Hard, 0.9f, 1.0f}};
    const auto race = tenPointsInTenMinutes(0.8f);
    for (const auto& c : cases) {
        for (int seed = 0; seed < 20; ++seed) {
            Ludra::Core::LudraRandom rng(static_cast<std::uint64_t>(seed));
            const RaceEventPlayerAI opponent("Bo", 0, 10, race, c.type, rng);
            EXPECT_GE(opponent.FollowPlayerRatio(), c.low);
            EXPECT_LE(opponent.FollowPlayerRatio(), c.high);
        }
    }
}

TEST_F(RaceEventPlayerAITest, ProgressCountsTheTimetablePointsStrictlyBehindNow) {
    const RaceEventPlayerAI built("Bo", 0, 10, tenPointsInTenMinutes(0.8f), AiType::Easy);
    const auto record = recordWith(built);
    const auto& opponent = record->Opponents[0];
    const auto& table = opponent.ProgressionTable();

    EXPECT_EQ(opponent.Progression(), 0);
    for (int point = 0; point < 3; ++point) {
        // The entries are random here, so the check points come from the table itself. With an
        // entry at 50.7, second 50 still shows the old count and has 0.7 s to wait, while second
        // 51 shows one more. Gaps of at least 28.8 s mean that one extra second can't cross two
        // entries.
        const auto reached = seconds(static_cast<long long>(std::floor(table[point])));
        UtcClock::set(kStart + reached);
        EXPECT_EQ(opponent.Progression(), point);
        EXPECT_NEAR(opponent.NextUpdateTimeInSeconds(), table[point] - static_cast<float>(reached.count()), 1e-3f);
        UtcClock::set(kStart + reached + seconds(1));
        EXPECT_EQ(opponent.Progression(), point + 1);
    }
}

TEST_F(RaceEventPlayerAITest, APointOnTheSecondCountsOnlyOnceThatSecondHasPassed) {
    const auto record = recordWith(fromText(
        R"({"_totalGoal":3,"_aiProgressionTable":[10,20,30],"_startTime":"2026-12-22T21:08:01Z"})"));
    const auto& opponent = record->Opponents[0];
    const struct {
        int elapsed;
        int shown;
    } cases[] = {{0, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {31, 3}};
    for (const auto& c : cases) {
        UtcClock::set(kStart + seconds(c.elapsed));
        EXPECT_EQ(opponent.Progression(), c.shown) << c.elapsed;
    }
}

TEST_F(RaceEventPlayerAITest, KeepsPaceWithThePlayerAndNeverGoesDown) {
    const auto record = recordWith(fromText(
        R"({"_totalGoal":10,"_followPlayerRatio":0.95,"_aiProgressionTable":[5000,6000,7000,8000,9000,10000,)"
        R"(11000,12000,13000,14000],"_startTime":"2026-12-22T21:08:01Z"})"));
    const auto& opponent = record->Opponents[0];

    record->Player.progression = 7;
    // 7 x 0.95 = 6.65, cut down to 6. The first entry is 5000 s away, so the timetable adds
    // nothing, and this read is what records 6 as the value to hold.
    EXPECT_EQ(opponent.Progression(), 6);
    record->Player.ResetGoal(); // a lost level
    EXPECT_EQ(opponent.Progression(), 6);
    EXPECT_FLOAT_EQ(opponent.ProgressionUI(), 0.6f);
}

TEST_F(RaceEventPlayerAITest, AFinishedRaceFreezesItsOpponents) {
    const auto record = recordWith(fromText(
        R"({"_totalGoal":3,"_aiProgressionTable":[10,20,30],"_startTime":"2026-12-22T21:08:01Z"})"));
    const auto& opponent = record->Opponents[0];
    UtcClock::set(kStart + seconds(15));
    record->Finish(); // the finish stamp is 15 s in; progress is read as of 16 s

    // At 16 s only the entry at 10 is behind, which gives 1. Read against the live clock, five
    // hours later, the three entries would have passed and the result would be 3.
    UtcClock::advance(hours(5));
    EXPECT_EQ(opponent.Progression(), 1);
}

TEST_F(RaceEventPlayerAITest, ACompleteTimetableHasNoNextUpdate) {
    const auto record = recordWith(fromText(
        R"({"_totalGoal":2,"_aiProgressionTable":[10,20],"_startTime":"2026-12-22T21:08:01Z"})"));
    const auto& opponent = record->Opponents[0];
    UtcClock::set(kStart + seconds(21));
    EXPECT_EQ(opponent.Progression(), 2);
    EXPECT_EQ(opponent.NextUpdateTimeInSeconds(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(opponent.HasFinished());

    // A goal of zero has no points to spread over the 480 s, so the timetable is empty and the
    // wait is infinite, just as after the last entry.
    const RaceEventPlayerAI noGoal("Bo", 0, 0, tenPointsInTenMinutes(0.8f), AiType::Hard);
    EXPECT_TRUE(noGoal.ProgressionTable().empty());
    EXPECT_EQ(noGoal.NextUpdateTimeInSeconds(), std::numeric_limits<float>::infinity());
}
