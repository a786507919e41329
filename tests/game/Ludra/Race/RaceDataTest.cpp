// Race definitions are content: read strictly, with their numbers held to ranges the model can run.
#include "Ludra/Race/RaceData.h"

#include <gtest/gtest.h>

#include <string>

using namespace Ludra::Race;

namespace {

// One valid definition; each case below damages one spot of it.
const std::string kDocument = R"({
  "FakePlayersData": { "Countries": ["@sprites/flags/se.png", "@sprites/flags/jp.png"],
                       "Names": ["Ana", "Bo", "Cyd", "Dee"] },
  "Races": [ {
    "Id": "sprint", "Title": "Sprint", "description": "Finish [X] levels!",
    "TimeToCompleteInMinutes": 60, "TimeToJoinInMinutes": 30, "ChallengeGoal": 10, "Opponents": 4,
    "RaceEventType": "FinishXLevels",
    "RaceEventAiConfig": { "AiTable": [ { "AiType": "Easy", "Percentage": 1.3 },
                                        { "AiType": "Medium", "Percentage": 0.9 },
                                        { "AiType": "Hard", "Percentage": 0.6 } ] },
    "Rewards": [ { "Amount": 300, "Id": "coins" } ]
  } ]
})";

// Returns the valid document with the first match of find replaced. Further matches stay as they
// are, so the text to find must be long enough to hit the intended spot.
std::string damaged(const std::string& find, const std::string& replace) {
    std::string text = kDocument;
    const auto at = text.find(find);
    // Reports a search text that no longer occurs in the document. Otherwise the case would run on
    // undamaged text and fail with a misleading result.
    EXPECT_NE(at, std::string::npos) << find;
    if (at != std::string::npos) {
        text.replace(at, find.size(), replace);
    }
    return text;
}

} // namespace

// Replaces the opponent table by a string that starts with "@" and names another document. The
// reader must load that document in its place, just as if it were written inline.
TEST(RaceData, AValidDocumentReadsWithItsIncludedParts) {
    std::string error;
    const auto data = RaceData::Parse(
        damaged(R"({ "AiTable": [ { "AiType": "Easy", "Percentage": 1.3 },
                                        { "AiType": "Medium", "Percentage": 0.9 },
                                        { "AiType": "Hard", "Percentage": 0.6 } ] })",
                R"("@config/race/ai_config.json")"),
        "race.json", &error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->Races.size(), 1u);
    const RaceEventData& race = data->Races[0];
    EXPECT_EQ(race.ChallengeGoal, 10);
    EXPECT_EQ(race.RaceEventType, RaceEventTypes::FinishXLevels);
    // The value now comes from the included file, whose numbers may be tuned, so only its being
    // present and positive is checked.
    EXPECT_GT(race.RaceEventAiConfig.GetPercentage(RaceEventAiConfig::AiType::Hard), 0.0f);
    // The country code is not written in the document. It is the picture's file name without
    // folder and ending: "@sprites/flags/jp.png" gives "jp".
    EXPECT_EQ(data->FakePlayersData.Countries[1].name, "jp");
    EXPECT_EQ(data->FakePlayersData.Names.size(), 4u);
}

TEST(RaceData, AWrongDefinitionFailsWithOneMessageNamingTheFileAndTheField) {
    // Each row damages one spot and gives the exact message. Indexes in field paths count from 0,
    // so AiTable[2] is the third entry. Names are counted without repeats: Ana, Bo, Ana are 2
    // names for 4 opponents. The 35791395 minutes make 2147483700 seconds, more than a signed
    // 32-bit integer can hold, 2147483647.
    const struct {
        std::string find, replace;
        std::string message; // the whole message after "race.json: "
    } cases[] = {
        // A typo or a wrong type used to leave the goal at 0: a race won the moment it was joined.
        {R"("ChallengeGoal")", R"("ChalengeGoal")", "field 'Races[0]': unknown field 'ChalengeGoal'"},
        {R"("ChallengeGoal": 10)", R"("ChallengeGoal": "10")",
         "field 'Races[0].ChallengeGoal': expected an integer, got a string"},
        {R"("ChallengeGoal": 10)", R"("ChallengeGoal": 0)",
         "field 'Races[0].ChallengeGoal': expected values from 1 to 1000"},
        // The timetable has one entry per point: these used to hang or overflow.
        {R"("ChallengeGoal": 10)", R"("ChallengeGoal": 1e308)",
         "field 'Races[0].ChallengeGoal': expected an integer, got 1e+308"},
        {R"("ChallengeGoal": 10)", R"("ChallengeGoal": 2000000000)",
         "field 'Races[0].ChallengeGoal': expected values from 1 to 1000"},
        {R"("TimeToCompleteInMinutes": 60)", R"("TimeToCompleteInMinutes": 35791395)",
         "field 'Races[0].TimeToCompleteInMinutes': expected values from 1 to 86400"},
        {R"("TimeToJoinInMinutes": 30)", R"("TimeToJoinInMinutes": -5)",
         "field 'Races[0].TimeToJoinInMinutes': expected values from 1 to 86400"},
        {R"("Opponents": 4)", R"("Opponents": 5)", "field 'Races[0].Opponents': expected values from 0 to 4"},
        {R"("Names": ["Ana", "Bo", "Cyd", "Dee"])", R"("Names": ["Ana", "Bo", "Ana"])",
         "field 'Races[0].Opponents': 4 opponents, but there are only 2 distinct names"},
        {R"("RaceEventType": "FinishXLevels")", R"("RaceEventType": 9)",
         "field 'Races[0].RaceEventType': value 9 is not one of this enum's values"},
        {R"("RaceEventType": "FinishXLevels")", R"("RaceEventType": "Sprint")",
         "field 'Races[0].RaceEventType': unknown value 'Sprint' (expected one of ArriveToLevelX, FinishXLevels, "
         "FinishXLevelsWithoutLosing, KillEnemy, CollectCoins)"},
        {R"("Percentage": 0.6)", R"("Percentage": -1)",
         "field 'Races[0].RaceEventAiConfig.AiTable[2].Percentage': expected values from 0.01 to 10"},
        {R"(,
                                        { "AiType": "Hard", "Percentage": 0.6 })", "",
         "field 'Races[0].RaceEventAiConfig.AiTable': has no entry for Hard"},
        {R"("Amount": 300)", R"("Amount": -300)", "field 'Races[0].Rewards[0].Amount': expected values from 0 to 100000000"},
        {R"("@sprites/flags/jp.png")", R"("@sprites/flags/zz.png")",
         "field 'FakePlayersData.Countries[1]': picture '@sprites/flags/zz.png': no such file"},
        {R"("@sprites/flags/jp.png")", R"("@sprites/ui/coin.png")",
         "field 'FakePlayersData.Countries[1]': the picture's name 'coin' is not a two-letter country code"},
        {R"("Id": "sprint")", R"("Id": "")", "field 'Races[0].Id': a race needs an id"},
        // Left out, the goal would stay 0: the race would be won the moment it was joined.
        {R"("ChallengeGoal": 10, )", "", "field 'Races[0].ChallengeGoal': a race needs a goal"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a message left from the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(RaceData::Parse(damaged(c.find, c.replace), "race.json", &error)) << c.replace;
        // Compares the whole text, so a second message or a changed field path fails as well.
        EXPECT_EQ(error, "race.json: " + c.message);
    }
}

TEST(RaceData, AnIncludedDocumentIsNamedWhereItsFieldIsWrong) {
    std::string error;
    EXPECT_FALSE(RaceData::Parse(damaged(R"("RaceEventType": "FinishXLevels",)",
                                         R"("RaceEventType": "FinishXLevels", "SkinRaceData": "@config/race/none.json",)"),
                                 "race.json", &error));
    // A file that cannot be found is reported under the field that refers to it, with the path as
    // written, "@" included.
    EXPECT_EQ(error, "race.json: field 'Races[0].SkinRaceData': '@config/race/none.json': no such file");

    // The names list of the shipped game is a text resource; a document that is not one fails in it.
    EXPECT_FALSE(RaceData::Parse(damaged(R"(["Ana", "Bo", "Cyd", "Dee"])", R"("@config/race/ai_config.json")"),
                                 "race.json", &error));
    // This file exists and is valid in its own place, but has the wrong shape for a names list.
    // The message therefore gives both the field that includes it and the included file. It also
    // replaces the earlier text in error and is not added to it.
    EXPECT_EQ(error, "race.json: field 'FakePlayersData.Names': in content/config/race/ai_config.json: expected an "
                     "object with an array \"names\"");
}

// Doubles the single race by copying its text, so the two are equal in everything and the id is
// the first thing to clash. The error is put on the later race, Races[1], and not on the one that
// had the id first.
TEST(RaceData, TwoRacesWithOneIdAreRefused) {
    std::string text = kDocument;
    const auto races = text.find(R"({
    "Id": "sprint")");
    // Searches from the back, because "} ]" also closes the opponent table and the rewards. The
    // last match is the brace that ends the race itself.
    const auto end = text.rfind("} ]");
    const std::string race = text.substr(races, end - races + 1);
    // Inserts behind that closing brace, so "[ {race} ]" becomes "[ {race}, {race} ]" and the
    // document remains valid JSON. A syntax error would hide the check for equal ids.
    text.insert(end + 1, ", " + race);
    std::string error;
    EXPECT_FALSE(RaceData::Parse(text, "race.json", &error));
    EXPECT_EQ(error, "race.json: field 'Races[1].Id': 'sprint' is the id of an earlier race too");
}
