/*
 * Runs races from load to deletion in two matched lists: the stored records and the live race
 * objects, which share those records by pointer, so what a race changes in its record is part of
 * the next Save. Initialize has to run first, since it loads the definitions and fills both lists.
 * After that, creating, joining, level results and clean-up change the races, raise events and
 * write the whole state. A race ends in CompleteLevel or in the per-frame Update; both call Finish
 * on it, and the listener added by AddLiveRace passes the result on and saves.
 */
#include "Ludra/Race/RaceController.h"

#include "Ludra/Race/UI/RaceEventUIController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/UtcClock.h"

#include <algorithm>

namespace Ludra::Race {

namespace {

// The kinds that gain a point from a finished level; other kinds advance through CompleteGoal with
// their own type.
bool advancesWithLevels(RaceEventTypes type) {
    return type == RaceEventTypes::ArriveToLevelX || type == RaceEventTypes::FinishXLevels ||
           type == RaceEventTypes::FinishXLevelsWithoutLosing;
}

} // namespace

void RaceController::describe(engine::Fields<RaceController>& f) {
    f.field("dataPath", &RaceController::dataPath);
    f.field("raceEventUIController", &RaceController::raceEventUIController);
}

// Can run again: Data that is already set is kept, but the live list is rebuilt from the records,
// so race pointers taken earlier no longer belong to it.
void RaceController::Initialize() {
    if (!Data) {
        // Wrong definitions are logged with the file and field; the feature then has no races.
        auto loaded = RaceData::Load(dataPath);
        // The empty RaceData also counts as set, so a later Initialize does not try the file
        // again.
        Data = std::make_shared<const RaceData>(loaded ? std::move(*loaded) : RaceData());
    }
    _racesEvents.clear();
    LoadRaces();
    // Comes after LoadRaces so that the screens start with the live races in place.
    if (raceEventUIController) {
        raceEventUIController->Initialize(*this);
    }
    onForceUpdate.raise();
}

void RaceController::LoadRaces() {
    // An absent, empty or unreadable value (the last one logged) starts the feature afresh.
    const auto stored = _persistentData.Value();
    _racesPersistenceData = stored ? *stored : RacesPersistenceData();

    const int definitions = static_cast<int>(Data->Races.size());
    // With 3 definitions the valid positions are 0 to 2, so 3 goes back to 0. The max lets
    // position 0 pass without a warning when there are no definitions.
    if (_racesPersistenceData.CurrentRace < 0 || _racesPersistenceData.CurrentRace >= std::max(definitions, 1)) {
        engine::log::warn("Stored next race {} is outside the {} race definitions; starting again from the first",
                          _racesPersistenceData.CurrentRace, definitions);
        _racesPersistenceData.CurrentRace = 0;
    }

    // A stored record is only trusted for what the player did: the goal and the field come from the
    // definition. A race whose stamps cannot be read could never start or end: it goes and can start
    // again, unless it was won, which keeps it (finished, inert) for its prize.
    bool changed = false;
    auto& records = _racesPersistenceData.Races;
    // The iterator moves on by hand: erase already returns the next record, so only a kept record
    // is stepped over.
    for (auto record = records.begin(); record != records.end();) {
        auto race = std::make_shared<RaceEvent>(Data, *record);
        if (const std::string held = race->HoldToDefinition(); !held.empty()) {
            engine::log::warn("Stored race \"{}\" does not match its definition: {}it is held to it", race->Id(), held);
            changed = true;
        }
        if (const std::string problem = (*record)->FirstUnreadableStamp(); !problem.empty()) {
            changed = true;
            if (!race->Created() || !race->Won()) {
                engine::log::error("Stored race \"{}\" has an unreadable stamp {}; it is removed and can start again",
                                   race->Id(), problem);
                record = records.erase(record);
                continue;
            }
            engine::log::error("Stored race \"{}\" has an unreadable stamp {}; it was won, so it is kept, finished, "
                               "for its prize",
                               race->Id(), problem);
            race->KeepForItsPrize();
        }
        if (!race->Created()) {
            engine::log::warn("Stored race \"{}\" has no definition; it takes no further part", race->Id());
        }
        // A race without a definition is listed too, but IsRunning and Update pass over it because
        // Created() is false.
        AddLiveRace(race);
        ++record;
    }
    if (changed) {
        Save();
    }
}

void RaceController::CreateRace() {
    const RaceEventData* definition = Data ? Data->GetRaceByPosition(_racesPersistenceData.CurrentRace) : nullptr;
    if (definition == nullptr) {
        engine::log::warn("No race definition at position {}; nothing created", _racesPersistenceData.CurrentRace);
        return;
    }
    CreateRace(*definition);
}

void RaceController::CreateRace(std::string_view id) {
    const RaceEventData* definition = Data ? Data->GetRaceById(id) : nullptr;
    if (definition == nullptr) {
        engine::log::warn("No race definition with id \"{}\"; nothing created", id);
        return;
    }
    CreateRace(*definition);
}

// A live race with the same id makes this a silent no-op, which leaves the rotation and the
// counters untouched.
void RaceController::CreateRace(const RaceEventData& definition) {
    if (GetActiveRace(definition.Id)) {
        return;
    }
    auto& feature = _racesPersistenceData;
    auto record = std::make_shared<RacePersistenceData>();
    record->RaceID = definition.Id;
    record->IsFirst = false;
    record->LevelPlayer = 1;
    // The list holds the same record by pointer, so the fields filled in below reach the stored
    // state as well.
    feature.Races.push_back(record);

    // Moves the rotation on and wraps it: with 3 definitions, position 2 becomes 3 and then 0. A
    // race created by id moves it too.
    feature.CurrentRace += 1;
    if (feature.CurrentRace >= static_cast<int>(Data->Races.size())) {
        feature.CurrentRace = 0;
    }
    if (!feature.FeatureStarted) {
        feature.FeatureStarted = true;
        record->IsFirst = true;
    }
    // Counted here, at creation, so the record carries the race's running number: 4 before this
    // call gives 5 in both places.
    feature.TotalRacesCompleted += 1;
    record->TotalRacesCompleted = feature.TotalRacesCompleted;
    record->LevelPlayer = feature.LevelPlayer;

    auto race = std::make_shared<RaceEvent>(Data, record);
    race->CreatePlayer();
    // Asked before the Save below, so an answer that arrives at once is stored with the new race.
    AskForPlayerCountry(race);
    AddLiveRace(race);
    Save();
    onRaceCreated.raise(race);
}

void RaceController::AskForPlayerCountry(const std::shared_ptr<RaceEvent>& race) {
    if (!RequestCountryCode) {
        return;
    }
    // The answer may come after the race is gone; it then changes nothing.
    std::weak_ptr<RacePersistenceData> record = race->PersistenceRecord();
    // The callback holds the definitions itself and does not capture the controller, so a late
    // answer does not depend on the controller still existing.
    std::shared_ptr<const RaceData> data = Data;
    RequestCountryCode([record, data](const std::string& code) {
        if (auto live = record.lock()) {
            live->Player.country = data->FakePlayersData.GetCountryByCode(code);
        }
    });
}

void RaceController::AddLiveRace(const std::shared_ptr<RaceEvent>& race) {
    // The listener is kept by the race's own event; a shared pointer in it would make the race own
    // itself and never be freed.
    std::weak_ptr<RaceEvent> weakRace = race;
    race->OnRaceFinished.add(*this, [this, weakRace](RaceEvent&, bool won) {
        if (auto finished = weakRace.lock()) {
            onRaceFinished.raise(finished, won);
        }
        // Runs after onRaceFinished, so changes its listeners make to the state are in this save.
        if (_saveHolds == 0) {
            Save();
        }
    });
    _racesEvents.push_back(race);
}

void RaceController::JoinRace(std::string_view id) {
    const auto race = GetActiveRace(id);
    if (!race) {
        engine::log::warn("No live race \"{}\" to join", id);
        return;
    }
    if (!race->Created() || race->Joined() || race->Finished()) {
        engine::log::warn("Race \"{}\" cannot be joined now", id);
        return;
    }
    race->JoinRace();
    onRaceJoined.raise(race);
    Save();
}

bool RaceController::IsRunning(const RaceEvent& race) {
    return race.Created() && race.Joined() && !race.Finished();
}

void RaceController::CompleteLevel() {
    bool advanced = false;
    // A copy: listeners may create or clean up races while we go.
    const auto races = _racesEvents;
    for (const auto& race : races) {
        if (!IsRunning(*race) || !advancesWithLevels(race->RaceEventType())) {
            continue;
        }
        race->CompleteGoal(1);
        onCompleteRaceEventGoal.raise(race);
        advanced = true;
    }
    if (!advanced) {
        return;
    }
    // One save for the whole level, however many races it finishes.
    ++_saveHolds;
    // A fresh copy, because goal listeners in the first pass may have changed the list. Finishing
    // in a second pass means the races have their point before the first finish is announced.
    const auto live = _racesEvents;
    for (auto i = live.size(); i-- > 0;) {
        const auto& race = live[i];
        if (IsRunning(*race) && advancesWithLevels(race->RaceEventType()) && race->Player().Won()) {
            race->Finish(true);
        }
    }
    --_saveHolds;
    Save();
}

// Does not call Finish itself: a player who reaches the goal here is picked up by CheckRace in the
// next Update.
void RaceController::CompleteGoal(RaceEventTypes type, int quantity) {
    if (quantity < 0) {
        engine::log::warn("A race goal cannot go back: progress of {} refused", quantity);
        return;
    }
    const auto races = _racesEvents;
    for (const auto& race : races) {
        if (!IsRunning(*race) || race->RaceEventType() != type) {
            continue;
        }
        race->CompleteGoal(quantity);
        onCompleteRaceEventGoal.raise(race);
    }
    Save();
}

void RaceController::LoseLevel() {
    const auto races = _racesEvents;
    for (const auto& race : races) {
        // Losing resets the progress of this kind alone; the other kinds keep theirs.
        if (!IsRunning(*race) || race->RaceEventType() != RaceEventTypes::FinishXLevelsWithoutLosing) {
            continue;
        }
        race->ResetGoal();
        onCompleteRaceEventGoal.raise(race);
    }
    Save();
}

void RaceController::ClaimReward(const RewardData& reward) { onClaimReward.raise(reward); }

// Drops the race from both lists, matching by pointer and not by id. It does not check that the
// race is finished, and onRaceDeleted comes after the save, when the race is already gone from the
// stored state.
void RaceController::CleanFinishedRace(const std::shared_ptr<RaceEvent>& race) {
    if (!race) {
        return;
    }
    std::erase(_racesEvents, race);
    auto& records = _racesPersistenceData.Races;
    const auto record = std::find(records.begin(), records.end(), race->PersistenceRecord());
    if (record != records.end()) {
        records.erase(record);
    }
    Save();
    onRaceDeleted.raise(race);
}

std::shared_ptr<RaceEvent> RaceController::GetCurrentRace() const {
    // An empty list is logged as an error, so callers ask HasAnyRace first, as DemoRace does.
    if (_racesEvents.empty()) {
        engine::log::error("Asked for the current race while no race is live");
        return nullptr;
    }
    return _racesEvents.front();
}

std::shared_ptr<RaceEvent> RaceController::GetActiveRace(std::string_view id) const {
    const auto found = std::find_if(_racesEvents.begin(), _racesEvents.end(),
                                    [&](const auto& race) { return race->Id() == id; });
    return found == _racesEvents.end() ? nullptr : *found;
}

std::shared_ptr<RaceEvent> RaceController::GetRaceFromPlayer(const RaceEventPlayer& opponent) const {
    for (const auto& race : _racesEvents) {
        for (const RaceEventPlayerAI& candidate : race->Opponents()) {
            // Compares addresses, so a copy of an opponent is not found; pass the participant held
            // by the race.
            if (&candidate == &opponent) {
                return race;
            }
        }
    }
    return nullptr;
}

void RaceController::ForceUpdate() { onForceUpdate.raise(); }

void RaceController::Update() {
    // From last to first, on a copy, since a finish may lead a listener to clean the race up.
    const auto races = _racesEvents;
    for (auto i = races.size(); i-- > 0;) {
        // The copied list keeps the race alive for this reference even if a listener cleans it up
        // during the check.
        RaceEvent& race = *races[i];
        if (race.Finished() || !race.Created()) {
            continue;
        }
        CheckRace(race);
    }
}

void RaceController::CheckRace(RaceEvent& race) {
    if (!race.Joined()) {
        if (race.RemainingTimeToJoin() > std::chrono::seconds(0)) {
            return;
        }
        // A race not joined in time is joined and lost in one go, so later frames skip it as
        // finished. onRaceJoined is not raised for it.
        race.JoinRace();
        race.MoveStartBackByDuration();
        race.Finish(false);
        return;
    }
    // Checked before the opponents and the clock, so a player who has reached the goal wins even
    // if an opponent finished or time ran out by the same frame.
    if (race.Player().Won()) {
        race.Finish(true);
        return;
    }
    if (race.LeadingOpponentFinished()) {
        race.Finish(false);
        return;
    }
    if (race.RemainingTime() == std::chrono::seconds(0)) {
        // A player who had won has already returned above, so running out of time normally means a
        // loss.
        race.Finish(race.Player().Won());
    }
}

// Writes the complete feature state, not just the changed race, which is why CompleteLevel holds
// back the saves of single finishes.
void RaceController::Save() {
    _persistentData.Value(_racesPersistenceData);
    ++_saveCount;
}

} // namespace Ludra::Race

ENGINE_COMPONENT(Ludra::Race::RaceController, "RaceController");
