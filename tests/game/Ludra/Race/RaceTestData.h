#pragma once
// Race definitions built in code, so each test states the numbers it depends on.
#include "Ludra/Race/RaceData.h"

#include <memory>
#include <string>

namespace LudraTest {

inline Ludra::Race::RaceEventAiConfig aiConfig(float easy, float medium, float hard) {
    using Ludra::Race::RaceEventAiConfig;
    RaceEventAiConfig config;
    config.AiTable = {{RaceEventAiConfig::AiType::Easy, easy},
                      {RaceEventAiConfig::AiType::Medium, medium},
                      {RaceEventAiConfig::AiType::Hard, hard}};
    return config;
}

inline Ludra::Race::RaceEventData raceDefinition(std::string id, Ludra::Race::RaceEventTypes type, int goal = 10) {
    Ludra::Race::RaceEventData race;
    race.Id = std::move(id);
    race.Title = "Test race";
    race.description = "Reach [X]!";
    race.TimeToCompleteInMinutes = 60;
    race.TimeToJoinInMinutes = 30;
    race.ChallengeGoal = goal;
    race.Opponents = 4;
    race.RaceEventType = type;
    // Every timetable ends after the race, so only the clock or the player decides unless a test says so.
    race.RaceEventAiConfig = aiConfig(1.5f, 1.5f, 1.5f);
    race.Rewards = {{300, {}, "coins"}, {200, {}, "coins"}, {100, {}, "coins"}};
    return race;
}

// Three definitions: finish levels, arrive to level, finish levels without losing.
inline std::shared_ptr<Ludra::Race::RaceData> threeRaces() {
    using Ludra::Race::RaceEventTypes;
    auto data = std::make_shared<Ludra::Race::RaceData>();
    data->FakePlayersData.Names = {"Ana", "Bo", "Cyd", "Dee", "Eli", "Fen"};
    data->FakePlayersData.Countries = {{"se", "sprites/flags/se.png"}, {"JP", "sprites/flags/jp.png"},
                                       {"br", "sprites/flags/br.png"}};
    data->Races = {raceDefinition("levels", RaceEventTypes::FinishXLevels),
                   raceDefinition("arrive", RaceEventTypes::ArriveToLevelX),
                   raceDefinition("flawless", RaceEventTypes::FinishXLevelsWithoutLosing)};
    return data;
}

} // namespace LudraTest
