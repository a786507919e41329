#pragma once
// The stored state of one live race. Stamps are ISO 8601 UTC text with whole seconds; an empty
// stamp has not been set yet.
#include "Ludra/Race/RaceEventPlayer.h"
#include "Ludra/Race/RaceEventPlayerAI.h"

#include "engine/storage/JsonValue.h"
#include "engine/storage/JsonWriter.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Ludra::Race {

class RacePersistenceData {
public:
    bool Joined = false;
    bool IsFirst = false;
    bool Finished = false;
    int TempProgress = 0;        // progress gained since the race icon last showed it
    int TotalRacesCompleted = 0; // this race's sequence number
    int LevelPlayer = 0;
    std::vector<RaceEventPlayerAI> Opponents;
    RaceEventPlayer Player;
    std::string RaceID;

    // nullopt while a stamp is unset or unreadable.
    std::optional<std::chrono::sys_seconds> StartTime() const;
    void StartTime(std::chrono::sys_seconds moment);
    std::optional<std::chrono::sys_seconds> CreateTime() const;
    void CreateTime(std::chrono::sys_seconds moment);
    std::optional<std::chrono::sys_seconds> FinishedTime() const;
    void FinishedTime(std::chrono::sys_seconds moment);

    bool Won() const { return Player.Won(); }
    void Finish();

    // The name and text of the first stamp the race's state needs that cannot be read (the creation
    // stamp always, the start stamps once joined, the finish stamp once finished); empty when all read.
    std::string FirstUnreadableStamp() const;

    void toJson(engine::JsonWriter& out) const;
    static RacePersistenceData fromJson(const engine::JsonValue& value);

private:
    std::string _startTime;
    std::string _createTime;
    std::string _finishTime;
};

} // namespace Ludra::Race
