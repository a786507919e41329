#pragma once
// One live race: its definition (if the stored id still names one) and its stored record, with the
// rules of joining, progress, finishing and placing.
#include "Ludra/Core/LudraRandom.h"
#include "Ludra/Race/RaceData.h"
#include "Ludra/Race/RacePersistenceData.h"

#include "engine/core/Event.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ludra::Race {

class RaceEvent {
public:
    RaceEvent(std::shared_ptr<const RaceData> allRacesData, std::shared_ptr<RacePersistenceData> persistenceData);
    RaceEvent(const RaceEvent&) = delete;
    RaceEvent& operator=(const RaceEvent&) = delete;

    engine::Event<RaceEvent&, bool> OnRaceFinished; // the race, won
    engine::Event<RaceEvent&> OnRaceProgress;

    const std::string& Id() const;
    RaceEventTypes RaceEventType() const;
    int LevelPlayer() const;
    // Its definition exists.
    bool Created() const { return _currentRaceData != nullptr; }
    bool Joined() const;
    bool Finished() const;
    bool IsFirst() const;
    bool Won() const;
    bool HasReward() const;
    int RewardIndex() const;
    int TotalRacesCompleted() const;
    const std::vector<RewardData>& Rewards() const;
    int TempProgress() const;
    void TempProgress(int progress);
    std::optional<std::chrono::sys_seconds> FinishedTime() const;

    const RaceEventData* CurrentRaceData() const { return _currentRaceData; }
    const RaceData& AllRacesData() const { return *_allRacesData; }
    RacePersistenceData& PersistenceData() { return *_persistenceData; }
    const RacePersistenceData& PersistenceData() const { return *_persistenceData; }
    const std::shared_ptr<RacePersistenceData>& PersistenceRecord() const { return _persistenceData; }
    RaceEventPlayer& Player() { return _persistenceData->Player; }
    const RaceEventPlayer& Player() const { return _persistenceData->Player; }
    std::vector<RaceEventPlayerAI>& Opponents() { return _persistenceData->Opponents; }
    const std::vector<RaceEventPlayerAI>& Opponents() const { return _persistenceData->Opponents; }

    // The player's participant, named "You", with a random flag; stamps the creation time.
    void CreatePlayer(Core::LudraRandom& rng = Core::LudraRandom::Global());
    void JoinRace();
    void CreateOpponents();
    void CompleteGoal(int quantity);
    void ResetGoal();
    void Finish(bool won);
    // For a race read from the store: the goal and the number of opponents are the definition's, and no
    // progress is negative or past the goal, whatever the record said. Returns what had to change, for
    // the log (empty when nothing did, or when the race has no definition).
    std::string HoldToDefinition();
    // A won race whose stamps cannot be read: it takes no further part (it is finished, with a finish
    // stamp that reads) but keeps its prize to be claimed.
    void KeepForItsPrize();
    // For a race joined only because its join window lapsed: its start, and every opponent's, moves a
    // whole duration back, so the timetables have fully run.
    void MoveStartBackByDuration();

    // Both floored at zero.
    std::chrono::seconds RemainingTime() const;
    std::chrono::seconds RemainingTimeToJoin() const;

    // The opponent whose timetable ends first (the first of them on a tie); nullptr without opponents.
    const RaceEventPlayerAI* LeadingOpponent() const;
    bool LeadingOpponentFinished() const;
    // 0 is first; the player ranks ahead of opponents it ties with.
    int PlaceIndex() const;

private:
    void AttachOpponents();
    std::chrono::seconds Duration() const;

    std::shared_ptr<const RaceData> _allRacesData;
    const RaceEventData* _currentRaceData = nullptr;
    std::shared_ptr<RacePersistenceData> _persistenceData;
};

} // namespace Ludra::Race
