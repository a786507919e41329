// Stored race records that were damaged or edited: the record is trusted for what the player did, never
// for the rules (the goal, the field), so no damage wins a prize, and no won prize is lost to damage.
#include "game/Ludra/Race/RaceControllerFixture.h"

#include "Ludra/Race/RaceStamp.h"

#include "engine/core/Log.h"
#include "engine/core/UtcClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>

using namespace Ludra::Race;
using namespace std::chrono;
using engine::UtcClock;

namespace {

class DamagedRaceRecord : public LudraTest::RaceControllerFixture {
protected:
    // "levels": goal 10, four opponents, joined, the player four levels in, stored.
    void storeRunningRace() {
        auto playing = makeController();
        playing->CreateRace("levels");
        playing->JoinRace("levels");
        playing->GetActiveRace("levels")->Player().progression = 3;
        playing->CompleteLevel();
    }

    static std::string replaced(const std::string& text, const std::string& pattern, const std::string& with) {
        return std::regex_replace(text, std::regex(pattern), with);
    }
};

struct DamageCase {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    int playerProgress;
};

} // namespace

TEST_F(DamagedRaceRecord, NeverWinsAPrizeAndIsHeldToItsDefinition) {
    const std::string opponents = R"("Opponents":\[(.*)\],"Player")";
    const DamageCase cases[] = {
        {"no player record", [](const std::string& t) { return replaced(t, R"("Player":\{[^}]*\})", R"("Player":null)"); }, 0},
        {"player goal 0", [](const std::string& t) { return replaced(t, R"("Player":\{"_totalGoal":10)", R"("Player":{"_totalGoal":0)"); }, 4},
        {"every goal 0", [](const std::string& t) { return replaced(t, R"("_totalGoal":10)", R"("_totalGoal":0)"); }, 4},
        {"player goal below its progress", [](const std::string& t) { return replaced(t, R"("Player":\{"_totalGoal":10)", R"("Player":{"_totalGoal":2)"); }, 4},
        {"negative progress", [](const std::string& t) { return replaced(t, R"("progression":4,"name":"You")", R"("progression":-40,"name":"You")"); }, 0},
        {"rivals past the goal", [](const std::string& t) { return replaced(t, R"("persistentProgression":\d+)", R"("persistentProgression":999)"); }, 4},
        {"rivals below zero", [](const std::string& t) { return replaced(t, R"("persistentProgression":\d+)", R"("persistentProgression":-7)"); }, 4},
        {"rivals at a wild pace", [](const std::string& t) { return replaced(t, R"("_followPlayerRatio":[^,]+)", R"("_followPlayerRatio":1e30)"); }, 4},
        {"more rivals than the race has", [&](const std::string& t) { return replaced(t, opponents, R"("Opponents":[$1,$1],"Player")"); }, 4},
        {"negative unseen progress", [](const std::string& t) { return replaced(t, R"("TempProgress":\d+)", R"("TempProgress":-9)"); }, 4},
    };
    for (const DamageCase& c : cases) {
        store().deleteAll();
        storeRunningRace();
        const std::string damaged = c.damage(stored());
        ASSERT_NE(damaged, stored()) << c.name << ": the damage must change the record";
        store().setString(RaceController::PersistenceKey, damaged);
        engine::LogCapture capture;

        auto reloaded = makeController();
        reloaded->Update();

        const auto race = reloaded->GetActiveRace("levels");
        ASSERT_TRUE(race) << c.name;
        EXPECT_FALSE(race->Finished()) << c.name;
        EXPECT_FALSE(race->Won()) << c.name;
        EXPECT_EQ(race->Player().TotalGoal(), 10) << c.name;
        EXPECT_EQ(race->Player().progression, c.playerProgress) << c.name;
        EXPECT_GE(race->TempProgress(), 0) << c.name;
        EXPECT_EQ(race->Opponents().size(), 4u) << c.name;
        for (const RaceEventPlayerAI& rival : race->Opponents()) {
            EXPECT_EQ(rival.TotalGoal(), 10) << c.name;
            EXPECT_GE(rival.Progression(), 0) << c.name;
            EXPECT_LE(rival.Progression(), 10) << c.name;
        }
        EXPECT_GE(capture.count(engine::LogLevel::Warning), 1) << c.name << ": the damage is named in the log";
        EXPECT_EQ(makeController()->GetActiveRace("levels")->Player().TotalGoal(), 10) << c.name << ": stored held";
    }
}

TEST_F(DamagedRaceRecord, ProgressIsNeverTakenBackByAGoal) {
    const auto race = createAndJoin("levels");
    engine::LogCapture capture;
    controller().CompleteGoal(RaceEventTypes::FinishXLevels, -5);
    EXPECT_EQ(race->Player().progression, 0);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "refused"));
}

// A won prize not yet claimed stays claimable even when a stamp of its race cannot be read: the race is
// kept finished and takes no further part, rather than going with its prize.
TEST_F(DamagedRaceRecord, AWonUnclaimedRaceWithAnUnreadableStampIsKeptForItsPrize) {
    for (const char* stamp : {"_finishTime", "_createTime", "_startTime"}) {
        store().deleteAll();
        auto playing = makeController();
        playing->CreateRace("levels");
        playing->JoinRace("levels");
        const auto race = playing->GetActiveRace("levels");
        race->Player().progression = 9;
        playing->CompleteLevel(); // wins and finishes
        ASSERT_TRUE(race->Finished());
        store().setString(RaceController::PersistenceKey,
                          replaced(stored(), std::string("\"") + stamp + R"(":"[^"]*")", std::string("\"") + stamp + R"(":"22/12/2026 21:08:01")"));
        engine::LogCapture capture;

        auto reloaded = makeController();
        UtcClock::advance(hours(5));
        reloaded->Update();

        const auto kept = reloaded->GetActiveRace("levels");
        ASSERT_TRUE(kept) << stamp;
        EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "kept, finished, for its prize")) << stamp;
        EXPECT_TRUE(kept->Finished()) << stamp;
        EXPECT_TRUE(kept->Won()) << stamp;
        ASSERT_TRUE(kept->HasReward()) << stamp;
        EXPECT_EQ(kept->RewardIndex(), 0) << stamp;
        EXPECT_THAT(stored(), ::testing::HasSubstr(R"("RaceID":"levels")")) << stamp;
    }
}

TEST_F(DamagedRaceRecord, AWonRaceNotYetFinishedIsFinishedForItsPrizeWhenItsStampCannotBeRead) {
    const auto race = createAndJoin("levels");
    race->Player().progression = 10; // reached, and killed before the frame check finished it
    controller().CompleteGoal(RaceEventTypes::KillEnemy, 1); // a save that checks no win
    store().setString(RaceController::PersistenceKey,
                      replaced(stored(), R"("_startTime":"[^"]*","_createTime")", R"("_startTime":"soon","_createTime")"));

    auto reloaded = makeController();
    const auto kept = reloaded->GetActiveRace("levels");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->Finished());
    ASSERT_TRUE(kept->FinishedTime());
    EXPECT_TRUE(kept->HasReward());
}

// Stamps are written with four-digit years; a clock beyond them must not write what cannot be read back.
TEST_F(DamagedRaceRecord, StampsOutsideTheReadableYearsAreClampedAndReadBack) {
    const struct {
        sys_seconds now;
        const char* stamp;
    } cases[] = {
        {sys_days{year{12026} / December / 22}, "9999-12-31T23:59:59Z"},
        // Joined 45 minutes into year 0, its start moves back the race's hour: before the first readable moment.
        {sys_days{year{0} / January / 1} + minutes(5), "0000-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        store().deleteAll();
        UtcClock::set(c.now);
        auto fresh = makeController();
        fresh->CreateRace("levels");
        UtcClock::advance(minutes(40)); // past the join window: joined and its start moved a race back
        fresh->Update();
        ASSERT_TRUE(fresh->GetActiveRace("levels")->Finished());
        const std::string text = stored();
        EXPECT_THAT(text, ::testing::HasSubstr(c.stamp));
        EXPECT_THAT(text, ::testing::Not(::testing::ContainsRegex(R"("\d{5})"))) << text;

        engine::LogCapture capture;
        auto reloaded = makeController();
        EXPECT_TRUE(reloaded->GetActiveRace("levels")) << "read back, not removed as unreadable";
        EXPECT_FALSE(capture.contains("unreadable stamp"));
        EXPECT_TRUE(RaceStamp::Parse(RaceStamp::Format(c.now + hours(1))));
    }
}
