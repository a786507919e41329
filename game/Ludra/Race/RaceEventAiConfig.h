#pragma once
// How fast each difficulty of opponent reaches the goal, as a share of the race duration.
#include "Ludra/Core/ConfigRecordCodec.h"

#include "engine/content/EnumNames.h"

#include <cstdint>
#include <vector>

namespace Ludra::Race {

struct RaceEventAi;

class RaceEventAiConfig {
public:
    enum class AiType : std::int32_t { Easy = 0, Medium = 1, Hard = 2 };

    std::vector<RaceEventAi> AiTable;

    // The share of the first entry of that difficulty. The reader makes sure every difficulty has
    // one; a table built in code without it is logged and answered with 1 (the goal at the end).
    float GetPercentage(AiType type) const;
    bool HasEntry(AiType type) const;

    static void describe(engine::Fields<RaceEventAiConfig>& f);
    // Every difficulty has an entry: a race seats any of them.
    bool Check(engine::ErrorContext& errors) const;
};

ENGINE_ENUM(RaceEventAiConfig::AiType, {{"Easy", RaceEventAiConfig::AiType::Easy},
                                        {"Medium", RaceEventAiConfig::AiType::Medium},
                                        {"Hard", RaceEventAiConfig::AiType::Hard}});

} // namespace Ludra::Race

#include "Ludra/Race/RaceEventAi.h"

LUDRA_CONFIG_RECORD(Ludra::Race::RaceEventAiConfig);
