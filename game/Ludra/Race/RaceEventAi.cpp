#include "Ludra/Race/RaceEventAi.h"

#include "Ludra/Core/LudraJson.h"

#include "engine/core/Log.h"

namespace Ludra::Race {

RaceEventAi RaceEventAi::fromJson(const engine::JsonValue& value) {
    RaceEventAi entry;
    if (const auto* type = value.find("AiType")) {
        if (type->isNumber() && type->asInt() >= 0 && type->asInt() <= 2) {
            entry.AiType = static_cast<RaceEventAiConfig::AiType>(type->asInt());
        } else if (type->asString() == "Medium") {
            entry.AiType = RaceEventAiConfig::AiType::Medium;
        } else if (type->asString() == "Hard") {
            entry.AiType = RaceEventAiConfig::AiType::Hard;
        } else if (type->asString() != "Easy") {
            engine::log::error("Unknown opponent difficulty in the difficulty table");
        }
    }
    Core::LudraJson::Read(value, "Percentage", entry.Percentage);
    return entry;
}

} // namespace Ludra::Race
