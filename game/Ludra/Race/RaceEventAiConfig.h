#pragma once
// How fast each difficulty of opponent reaches the goal, as a share of the race duration.
#include "engine/storage/JsonValue.h"

#include <cstdint>
#include <vector>

namespace Ludra::Race {

struct RaceEventAi;

class RaceEventAiConfig {
public:
    enum class AiType : std::int32_t { Easy = 0, Medium = 1, Hard = 2 };

    std::vector<RaceEventAi> AiTable;

    // The share of the first entry of that difficulty; a difficulty without an entry is a content
    // error, logged, and answered with 1 (the goal at the end of the race).
    float GetPercentage(AiType type) const;

    static RaceEventAiConfig fromJson(const engine::JsonValue& value);
};

} // namespace Ludra::Race

#include "Ludra/Race/RaceEventAi.h"
