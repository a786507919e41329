/*
 * Writes the race feature's stored state to JSON and rebuilds it from there. Both directions use
 * the same key names, so a key changed on one side only would lose that value on the next load.
 */
#include "Ludra/Race/RacesPersistenceData.h"

#include "Ludra/Core/LudraJson.h"

namespace Ludra::Race {

void RacesPersistenceData::toJson(engine::JsonWriter& out) const {
    out.beginObject();
    out.key("FeatureStarted").value(FeatureStarted);
    out.key("CurrentRace").value(CurrentRace);
    out.key("TotalRacesCompleted").value(TotalRacesCompleted);
    out.key("LevelPlayer").value(LevelPlayer);
    out.key("Races").beginArray();
    for (const auto& race : Races) {
        if (race) {
            race->toJson(out);
        } else {
            // An empty entry is written as a default record, so the array keeps its length and the
            // order of the others.
            RacePersistenceData().toJson(out);
        }
    }
    out.endArray();
    out.endObject();
}

RacesPersistenceData RacesPersistenceData::fromJson(const engine::JsonValue& value) {
    using Core::LudraJson;
    RacesPersistenceData data;
    LudraJson::Read(value, "FeatureStarted", data.FeatureStarted);
    LudraJson::Read(value, "CurrentRace", data.CurrentRace);
    LudraJson::Read(value, "TotalRacesCompleted", data.TotalRacesCompleted);
    LudraJson::Read(value, "LevelPlayer", data.LevelPlayer);
    LudraJson::ReadEach(value, "Races", [&](const engine::JsonValue& race) {
        // Each record gets its own shared object, which a live race can then hold.
        data.Races.push_back(std::make_shared<RacePersistenceData>(RacePersistenceData::fromJson(race)));
    });
    return data;
}

} // namespace Ludra::Race
