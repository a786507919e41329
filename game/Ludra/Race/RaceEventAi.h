#pragma once
#include "Ludra/Race/RaceEventAiConfig.h"

namespace Ludra::Race {

struct RaceEventAi {
    RaceEventAiConfig::AiType AiType = RaceEventAiConfig::AiType::Easy;
    float Percentage = 0.0f; // 0.8: the timetable reaches the goal after 80 % of the race

    // "AiType" is a difficulty name ("Hard") or its number.
    static RaceEventAi fromJson(const engine::JsonValue& value);
};

} // namespace Ludra::Race
