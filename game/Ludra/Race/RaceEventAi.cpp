#include "Ludra/Race/RaceEventAi.h"

#include "Ludra/Core/RecordChecks.h"

namespace Ludra::Race {

namespace {
// A timetable may end after the race (the opponent then only keeps pace), but not absurdly far.
constexpr float kLargestShare = 10.0f;
} // namespace

void RaceEventAi::describe(engine::Fields<RaceEventAi>& f) {
    f.field("AiType", &RaceEventAi::AiType);
    f.field("Percentage", &RaceEventAi::Percentage);
}

bool RaceEventAi::Check(engine::ErrorContext& errors) const {
    // Above zero: a share of 0 would put every point at the race's first second.
    return Core::RecordChecks::InRange(errors, "Percentage", Percentage, 0.01f, kLargestShare);
}

} // namespace Ludra::Race
