#include "Ludra/Race/RaceEventData.h"

#include "Ludra/Core/RecordChecks.h"

#include <string_view>

namespace Ludra::Race {

std::string RaceEventData::Description(int startLevel) const {
    const int goal = RaceEventType == RaceEventTypes::ArriveToLevelX ? startLevel + ChallengeGoal : ChallengeGoal;
    const std::string goalText = std::to_string(goal);
    constexpr std::string_view mark = "[X]";
    std::string text = description;
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + goalText.size())) {
        text.replace(at, mark.size(), goalText);
    }
    return text;
}

void RaceEventData::describe(engine::Fields<RaceEventData>& f) {
    f.field("Id", &RaceEventData::Id);
    f.field("Title", &RaceEventData::Title);
    f.field("description", &RaceEventData::description);
    f.field("ImagePopup", &RaceEventData::ImagePopup);
    f.field("TimeToCompleteInMinutes", &RaceEventData::TimeToCompleteInMinutes);
    f.field("TimeToJoinInMinutes", &RaceEventData::TimeToJoinInMinutes);
    f.field("ChallengeGoal", &RaceEventData::ChallengeGoal);
    f.field("Opponents", &RaceEventData::Opponents);
    f.field("RaceEventType", &RaceEventData::RaceEventType);
    f.field("RaceEventAiConfig", &RaceEventData::RaceEventAiConfig);
    f.field("Rewards", &RaceEventData::Rewards);
    f.field("SkinRaceData", &RaceEventData::SkinRaceData);
}

bool RaceEventData::Check(engine::ErrorContext& errors) const {
    using Core::RecordChecks;
    if (Id.empty()) {
        return RecordChecks::Fail(errors, "Id", "a race needs an id");
    }
    return RecordChecks::InRange(errors, "TimeToCompleteInMinutes", TimeToCompleteInMinutes, 1, kLongestMinutes) &&
           RecordChecks::InRange(errors, "TimeToJoinInMinutes", TimeToJoinInMinutes, 1, kLongestMinutes) &&
           RecordChecks::InRange(errors, "ChallengeGoal", ChallengeGoal, 1, kLargestGoal) &&
           RecordChecks::InRange(errors, "Opponents", Opponents, 0, kMostOpponents);
}

} // namespace Ludra::Race
