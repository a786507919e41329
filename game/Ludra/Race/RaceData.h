#pragma once
// Every race definition, in creation order, and the opponents' names and flags.
#include "Ludra/Core/ConfigRecordCodec.h"
#include "Ludra/Race/FakePlayersData.h"
#include "Ludra/Race/RaceEventData.h"

#include <optional>
#include <string>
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
    static void describe(engine::Fields<RaceData>& f);
    // Ids are unique and no race seats more opponents than there are distinct names.
    bool Check(engine::ErrorContext& errors) const;

    // The configuration document by content path, e.g. "config/race/race_data.json", read strictly:
    // nullopt, with one message naming the file and the field in *error (or the log), when it is wrong.
    static std::optional<RaceData> Load(std::string_view contentPath, std::string* error);
    static std::optional<RaceData> Load(std::string_view contentPath);
    // The same for a document given as text; `shownName` names it in messages.
    static std::optional<RaceData> Parse(std::string_view text, const std::string& shownName, std::string* error);
};

} // namespace Ludra::Race

LUDRA_CONFIG_RECORD(Ludra::Race::RaceData);
