#include "Ludra/Race/RaceData.h"

#include "Ludra/Core/LudraJson.h"
#include "Ludra/Race/RaceConfigFile.h"

namespace Ludra::Race {

const RaceEventData* RaceData::GetRaceById(std::string_view id) const {
    if (id.empty()) {
        return nullptr;
    }
    for (const RaceEventData& race : Races) {
        if (race.Id == id) {
            return &race;
        }
    }
    return nullptr;
}

const RaceEventData* RaceData::GetRaceByPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(Races.size())) {
        return nullptr;
    }
    return &Races[static_cast<std::size_t>(index)];
}

RaceData RaceData::fromJson(const engine::JsonValue& value) {
    RaceData data;
    if (const auto* players = value.find("FakePlayersData")) {
        if (const auto resolved = RaceConfigFile::Resolve(*players)) {
            data.FakePlayersData = FakePlayersData::fromJson(*resolved);
        }
    }
    Core::LudraJson::ReadEach(value, "Races", [&](const engine::JsonValue& race) {
        data.Races.push_back(RaceEventData::fromJson(race));
    });
    return data;
}

std::optional<RaceData> RaceData::Load(std::string_view contentPath) {
    const auto document = RaceConfigFile::Read(contentPath);
    if (!document) {
        return std::nullopt;
    }
    return fromJson(*document);
}

} // namespace Ludra::Race
