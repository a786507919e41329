#pragma once
// The race feature's whole stored state, kept as JSON under "RacesPersistenceData".
#include "Ludra/Race/RacePersistenceData.h"

#include "engine/storage/JsonValue.h"
#include "engine/storage/JsonWriter.h"

#include <memory>
#include <vector>

namespace Ludra::Race {

class RacesPersistenceData {
public:
    bool FeatureStarted = false; // false until the first race is created
    int CurrentRace = 0;         // index of the next definition to create
    int TotalRacesCompleted = 0; // races created so far
    int LevelPlayer = 0;
    // Shared with the live races, which read and change their own record in place.
    std::vector<std::shared_ptr<RacePersistenceData>> Races;

    void toJson(engine::JsonWriter& out) const;
    static RacesPersistenceData fromJson(const engine::JsonValue& value);
};

} // namespace Ludra::Race
