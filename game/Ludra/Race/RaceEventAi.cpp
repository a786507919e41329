#include "Ludra/Race/RaceEventAi.h"

#include "Ludra/Core/RecordChecks.h"

namespace Ludra::Race {

namespace {
// A timetable may end after the race (the opponent then only keeps pace), but not absurdly far.
constexpr double kLargestShare = 10.0;
} // namespace

void RaceEventAi::describe(engine::Fields<RaceEventAi>& f) {
    f.field("AiType", &RaceEventAi::AiType);
    // Above zero: a share of 0 would put every point at the race's first second.
    f.field("Percentage", &RaceEventAi::Percentage, engine::Range{0.01, kLargestShare});
}

bool RaceEventAi::Check(engine::ErrorContext& errors) const {
    // The field's range holds for a given share; a missing one stays 0.
    return Percentage > 0.0f || Core::RecordChecks::Fail(errors, "Percentage", "every difficulty needs a share");
}

} // namespace Ludra::Race
