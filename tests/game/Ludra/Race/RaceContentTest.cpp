/*
 * Loads the shipped race definitions and checks what the game needs from them, beyond what a
 * successful load already shows. The first test goes through the races and their rewards, the
 * second through the names and flags given to opponents. Both read the real content file, so a
 * content edit alone can make them fail.
 */
#include "Ludra/Race/RaceController.h"
#include "Ludra/Race/RaceData.h"

#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <set>

using namespace Ludra::Race;

TEST(RaceContent, ShippedDefinitionsCoverTheThreeLevelRacesWithTopThreeRewards) {
    const auto data = RaceData::Load(RaceController::DefaultDataPath);
    ASSERT_TRUE(data);
    std::set<RaceEventTypes> types;
    for (const RaceEventData& race : data->Races) {
        types.insert(race.RaceEventType);
        EXPECT_FALSE(race.Id.empty());
        // Compares addresses, not values: if two races shared an id, the lookup could return just
        // one of them, and the other would fail here.
        EXPECT_EQ(data->GetRaceById(race.Id), &race) << "ids must be unique";
        EXPECT_GT(race.ChallengeGoal, 0) << race.Id;
        EXPECT_GT(race.TimeToCompleteInMinutes, 0) << race.Id;
        EXPECT_GT(race.TimeToJoinInMinutes, 0) << race.Id;
        EXPECT_GE(race.Opponents, 1) << race.Id;
        EXPECT_LE(race.Opponents, 4) << race.Id;
        const bool arrive = race.RaceEventType == RaceEventTypes::ArriveToLevelX;
        // An arrive race shows the level to reach, not the number of levels to finish. Seen from
        // level 1, a goal of 10 must read 11 there and 10 in the other types.
        const std::string goalShown = std::to_string(race.ChallengeGoal + (arrive ? 1 : 0));
        EXPECT_NE(race.Description(1).find(goalShown), std::string::npos) << race.Id;
        // Stops the test on a wrong count, because the next lines index rewards 0 to 2.
        ASSERT_EQ(race.Rewards.size(), 3u) << race.Id;
        EXPECT_GT(race.Rewards[0].Amount, race.Rewards[1].Amount);
        EXPECT_GT(race.Rewards[1].Amount, race.Rewards[2].Amount);
        for (const auto type : {RaceEventAiConfig::AiType::Easy, RaceEventAiConfig::AiType::Medium,
                                RaceEventAiConfig::AiType::Hard}) {
            EXPECT_GT(race.RaceEventAiConfig.GetPercentage(type), 0.0f) << race.Id;
        }
    }
    EXPECT_EQ(types, (std::set<RaceEventTypes>{RaceEventTypes::FinishXLevels, RaceEventTypes::ArriveToLevelX,
                                               RaceEventTypes::FinishXLevelsWithoutLosing}));
}

TEST(RaceContent, OpponentsHaveEnoughNamesAndAPictureForEveryFlag) {
    const auto data = RaceData::Load(RaceController::DefaultDataPath);
    ASSERT_TRUE(data);
    const auto& players = data->FakePlayersData;
    EXPECT_GE(std::set<std::string>(players.Names.begin(), players.Names.end()).size(), 40u);
    EXPECT_GE(players.Countries.size(), 12u);
    std::set<std::string> codes;
    for (const auto& flag : players.Countries) {
        EXPECT_EQ(flag.name.size(), 2u) << flag.path;
        codes.insert(flag.name);
        const auto picture = engine::Resources::loadContentFile(flag.path);
        ASSERT_TRUE(picture) << flag.path;
        // These eight bytes are the PNG signature. A shorter file gives a shorter substring and
        // fails the comparison without reading past its end.
        EXPECT_EQ(picture->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << flag.path;
    }
    EXPECT_EQ(codes.size(), players.Countries.size()) << "two flags share a code";
}
