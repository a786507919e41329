#pragma once
// Every race definition, in creation order, and the opponents' names and flags.
#include "Ludra/Race/FakePlayersData.h"
#include "Ludra/Race/RaceEventData.h"

#include "engine/storage/JsonValue.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Ludra::Race {

class RaceData {
public:
    Ludra::Race::FakePlayersData FakePlayersData;
    std::vector<RaceEventData> Races;

    // nullptr for an empty id or one no definition has.
    const RaceEventData* GetRaceById(std::string_view id) const;
    // nullptr past either end.
    const RaceEventData* GetRaceByPosition(int index) const;

    // "FakePlayersData" is an inline object or "@path".
    static RaceData fromJson(const engine::JsonValue& value);
    // The configuration document by content path, e.g. "config/race/race_data.json"; logged and
    // nullopt when it cannot be read.
    static std::optional<RaceData> Load(std::string_view contentPath);
};

} // namespace Ludra::Race
