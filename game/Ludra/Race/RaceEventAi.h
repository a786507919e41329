#pragma once
#include "Ludra/Race/RaceEventAiConfig.h"

namespace Ludra::Race {

struct RaceEventAi {
    RaceEventAiConfig::AiType AiType = RaceEventAiConfig::AiType::Easy;
    float Percentage = 0.0f; // 0.8: the timetable reaches the goal after 80 % of the race

    static void describe(engine::Fields<RaceEventAi>& f);
    bool Check(engine::ErrorContext& errors) const;
};

} // namespace Ludra::Race

LUDRA_CONFIG_RECORD(Ludra::Race::RaceEventAi);
