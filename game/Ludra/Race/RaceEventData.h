#pragma once
// One race definition: its goal, timing, opponents, rewards and look.
#include "Ludra/Core/ConfigRecordCodec.h"
#include "Ludra/Core/PictureRef.h"
#include "Ludra/Race/RaceEventAiConfig.h"
#include "Ludra/Race/RaceEventTypes.h"
#include "Ludra/Race/RewardData.h"
#include "Ludra/Race/SkinRaceData.h"

#include <string>
#include <vector>

namespace Ludra::Race {

class RaceEventData {
public:
    // The ranges the reader holds definitions to: the timetable has one entry per point of goal, and
    // durations are counted in seconds in 32 bits.
    static constexpr int kLargestGoal = 1000;
    static constexpr int kLongestMinutes = 60 * 24 * 60; // sixty days
    static constexpr int kMostOpponents = 4;

    std::string Id;
    std::string Title;
    std::string description; // "[X]" marks where the goal goes
    Core::PictureRef ImagePopup;
    int TimeToCompleteInMinutes = 0;
    int TimeToJoinInMinutes = 0;
    int ChallengeGoal = 0;
    int Opponents = 0; // at most 4, and no more than the distinct opponent names
    RaceEventTypes RaceEventType = RaceEventTypes::ArriveToLevelX;
    Ludra::Race::RaceEventAiConfig RaceEventAiConfig;
    std::vector<RewardData> Rewards; // index = finishing place, 0 = first
    Ludra::Race::SkinRaceData SkinRaceData;

    // The description with the goal filled in: for arrive-to-level races the level to reach counts
    // from the level the player started on.
    std::string Description(int startLevel) const;

    // "RaceEventType" is a type name ("FinishXLevels"); "RaceEventAiConfig" an inline object or "@path".
    static void describe(engine::Fields<RaceEventData>& f);
    bool Check(engine::ErrorContext& errors) const;
};

} // namespace Ludra::Race

LUDRA_CONFIG_RECORD(Ludra::Race::RaceEventData);
