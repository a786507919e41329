/*
 * Finds the share of the race for a difficulty by searching the table from the front, and turns
 * down a table that leaves a difficulty out.
 */
#include "Ludra/Race/RaceEventAiConfig.h"

#include "Ludra/Core/RecordChecks.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Ludra::Race {

float RaceEventAiConfig::GetPercentage(AiType type) const {
    for (const RaceEventAi& entry : AiTable) {
        if (entry.AiType == type) {
            return entry.Percentage;
        }
    }
    engine::log::error("The opponent difficulty table has no entry for difficulty {}", static_cast<int>(type));
    return 1.0f;
}

bool RaceEventAiConfig::HasEntry(AiType type) const {
    return std::any_of(AiTable.begin(), AiTable.end(), [type](const RaceEventAi& entry) { return entry.AiType == type; });
}

void RaceEventAiConfig::describe(engine::Fields<RaceEventAiConfig>& f) { f.field("AiTable", &RaceEventAiConfig::AiTable); }

// Stops at the first difficulty without an entry. Two entries for one difficulty pass, and
// GetPercentage then uses the earlier one.
bool RaceEventAiConfig::Check(engine::ErrorContext& errors) const {
    // The null pointer stands for no value; its type alone tells the call which enum is meant.
    for (const auto& name : engineEnumNames(static_cast<AiType*>(nullptr))) {
        if (!HasEntry(name.value)) {
            return Core::RecordChecks::Fail(errors, "AiTable", fmt::format("has no entry for {}", name.name));
        }
    }
    return true;
}

} // namespace Ludra::Race
