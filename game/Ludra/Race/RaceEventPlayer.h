#pragma once
// A race participant: the player, or the base of a simulated opponent.
#include "engine/storage/JsonValue.h"
#include "engine/storage/JsonWriter.h"

#include <string>

namespace Ludra::Race {

class RaceEventPlayer {
public:
    RaceEventPlayer() = default;
    RaceEventPlayer(std::string name, int country, int totalGoal);
    virtual ~RaceEventPlayer() = default;

    int country = 0; // index into FakePlayersData::Countries
    int progression = 0;
    std::string name;

    virtual int Progression() const;
    // Share of the goal reached; a zero goal counts as reached.
    virtual float ProgressionUI() const;
    bool Won() const;
    int TotalGoal() const { return _totalGoal; }

    void CompleteGoal(int quantity);
    void ResetGoal();

    // For a stored participant: the goal becomes the race definition's and the progress is held to 0 ..
    // goal, whatever the record said. Returns what had to change, for the log (empty when nothing did).
    virtual std::string HoldToGoal(int goal);

    void toJson(engine::JsonWriter& out) const;
    static RaceEventPlayer fromJson(const engine::JsonValue& value);

protected:
    // The members every participant shares, in their stored order, for the opponents' codec too.
    void WriteParticipantMembers(engine::JsonWriter& out) const;
    void ReadParticipantMembers(const engine::JsonValue& value);

    int _totalGoal = 0;
};

} // namespace Ludra::Race
