#include "Ludra/Race/RaceEventAiConfig.h"

#include "Ludra/Core/LudraJson.h"

#include "engine/core/Log.h"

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

RaceEventAiConfig RaceEventAiConfig::fromJson(const engine::JsonValue& value) {
    RaceEventAiConfig config;
    Core::LudraJson::ReadEach(value, "AiTable", [&](const engine::JsonValue& entry) {
        config.AiTable.push_back(RaceEventAi::fromJson(entry));
    });
    return config;
}

} // namespace Ludra::Race
