/*
 * Puts the goal into a race's description text, and declares and checks the fields of a race
 * definition. The limits in describe apply to values that are present, while Check catches
 * required fields that kept their empty or zero default.
 */
#include "Ludra/Race/RaceEventData.h"

#include "Ludra/Core/RecordChecks.h"

#include <string_view>

namespace Ludra::Race {

std::string RaceEventData::Description(int startLevel) const {
    // With a start level of 12 and a goal of 5, an arrive-to-level race shows 17; the other types
    // show 5.
    const int goal = RaceEventType == RaceEventTypes::ArriveToLevelX ? startLevel + ChallengeGoal : ChallengeGoal;
    const std::string goalText = std::to_string(goal);
    constexpr std::string_view mark = "[X]";
    std::string text = description;
    // Replaces every mark. The search goes on behind the inserted number: with "17" put in at
    // position 6, it resumes at 8.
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
    f.field("TimeToCompleteInMinutes", &RaceEventData::TimeToCompleteInMinutes, engine::Range{1, kLongestMinutes});
    f.field("TimeToJoinInMinutes", &RaceEventData::TimeToJoinInMinutes, engine::Range{1, kLongestMinutes});
    f.field("ChallengeGoal", &RaceEventData::ChallengeGoal, engine::Range{1, kLargestGoal});
    // Zero is allowed here, so a race without opponents is valid and Check has no test for it.
    f.field("Opponents", &RaceEventData::Opponents, engine::Range{0, kMostOpponents});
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
    // The ranges hold for the values given; these have no sound default and must be given.
    if (ChallengeGoal == 0) {
        return RecordChecks::Fail(errors, "ChallengeGoal", "a race needs a goal");
    }
    if (TimeToCompleteInMinutes == 0) {
        return RecordChecks::Fail(errors, "TimeToCompleteInMinutes", "a race needs a duration");
    }
    if (TimeToJoinInMinutes == 0) {
        return RecordChecks::Fail(errors, "TimeToJoinInMinutes", "a race needs a time to join");
    }
    return true;
}

} // namespace Ludra::Race
