/*
 * Checks the player's zero-based place against fixed opponent scores, with the reward that place
 * earns, and the goal number filled into a race's description.
 */
#include "Ludra/Race/RaceEvent.h"

#include "game/Ludra/Race/RaceTestData.h"

#include "engine/storage/JsonReader.h"

#include <gtest/gtest.h>

using namespace Ludra::Race;

TEST(RaceEvent, PlacesRankThePlayerAheadOfTies) {
    const struct {
        int player;
        std::vector<int> opponents;
        int place;
        bool rewarded; // three rewards
    } cases[] = {
        {5, {1, 2, 3, 4}, 0, true}, {5, {5, 5, 5, 5}, 0, true}, {5, {6, 5, 4, 3}, 1, true},
        {2, {3, 3, 2, 1}, 2, true}, {0, {1, 1, 1, 0}, 3, false}, {0, {1, 1, 1, 1}, 4, false},
        {0, {}, 0, true},
    };
    auto data = LudraTest::threeRaces();
    for (const auto& c : cases) {
        auto record = std::make_shared<RacePersistenceData>();
        record->RaceID = "levels";
        record->Joined = true;
        record->Player = RaceEventPlayer("You", 0, 10);
        record->Player.progression = c.player;
        for (const int shown : c.opponents) {
            // persistentProgression is the floor of what an opponent shows; without a timetable or
            // an attached race nothing raises it, so the score is exact.
            const std::string text = R"({"_totalGoal":10,"_startTime":"2026-12-22T21:08:01Z","persistentProgression":)" +
                                     std::to_string(shown) + "}";
            record->Opponents.push_back(RaceEventPlayerAI::fromJson(*engine::JsonReader::parse(text)));
        }
        // The place is the number of opponents strictly ahead: player 2 against 3, 3, 2, 1 gives
        // 2. It doubles as the reward index, so with three rewards places 0 to 2 pay and 3 and 4
        // do not.
        const RaceEvent race(data, record);
        EXPECT_EQ(race.PlaceIndex(), c.place) << c.player;
        EXPECT_EQ(race.RewardIndex(), c.place);
        EXPECT_EQ(race.HasReward(), c.rewarded) << c.player;
    }
}

TEST(RaceEvent, DescriptionFillsInTheGoal) {
    const struct {
        RaceEventTypes type;
        const char* description;
        int startLevel;
        const char* text;
    } cases[] = {
        {RaceEventTypes::FinishXLevels, "Finish [X] levels!", 12, "Finish 10 levels!"},
        {RaceEventTypes::ArriveToLevelX, "Reach level [X]!", 12, "Reach level 22!"},
        {RaceEventTypes::FinishXLevelsWithoutLosing, "[X] in a row, [X] wins", 3, "10 in a row, 10 wins"},
        {RaceEventTypes::KillEnemy, "No mark", 3, "No mark"},
    };
    for (const auto& c : cases) {
        // ArriveToLevelX adds the start level to the goal, 12 + 10 = 22, while FinishXLevels
        // inserts the 10 as it is. A text with two marks gets both replaced.
        auto race = LudraTest::raceDefinition("r", c.type, 10);
        race.description = c.description;
        EXPECT_EQ(race.Description(c.startLevel), c.text);
    }
}
