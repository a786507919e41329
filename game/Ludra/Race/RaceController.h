#pragma once
// Owns every live race: loads them from the settings store, creates, joins and advances them,
// finishes them on their rules each frame, and stores the feature's state after every change.
#include "Ludra/Core/PersistentObject.h"
#include "Ludra/Race/RaceData.h"
#include "Ludra/Race/RaceEvent.h"
#include "Ludra/Race/RacesPersistenceData.h"

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ludra::Race::UI {
class RaceEventUIController;
}

namespace Ludra::Race {

class RaceController : public engine::Component {
public:
    static constexpr std::string_view PersistenceKey = "RacesPersistenceData";
    static constexpr std::string_view DefaultDataPath = "config/race/race_data.json";

    // The race definitions; read from dataPath by Initialize when none were given.
    std::shared_ptr<const RaceData> Data;
    std::string dataPath = std::string(DefaultDataPath);
    // The race screens; initialised with this controller by Initialize.
    engine::Ref<UI::RaceEventUIController> raceEventUIController;
    // Asks for the device's country in the background and calls back with a two-letter code; when
    // unset, a new race keeps its random flag.
    std::function<void(std::function<void(const std::string&)>)> RequestCountryCode;

    engine::Event<> onForceUpdate;
    engine::Event<std::shared_ptr<RaceEvent>, bool> onRaceFinished; // the race, won
    engine::Event<std::shared_ptr<RaceEvent>> onRaceCreated;
    engine::Event<std::shared_ptr<RaceEvent>> onRaceJoined;
    engine::Event<std::shared_ptr<RaceEvent>> onCompleteRaceEventGoal;
    engine::Event<std::shared_ptr<RaceEvent>> onRaceDeleted;
    engine::Event<RewardData> onClaimReward;

    void Initialize();

    // The definition at CurrentRace, unless a live race already has its id.
    void CreateRace();
    void CreateRace(std::string_view id);
    void JoinRace(std::string_view id);

    void CompleteLevel();
    void LoseLevel();
    void CompleteGoal(RaceEventTypes type, int quantity);
    void ClaimReward(const RewardData& reward);
    void CleanFinishedRace(const std::shared_ptr<RaceEvent>& race);

    // The first live race; nullptr when there is none.
    std::shared_ptr<RaceEvent> GetCurrentRace() const;
    const std::vector<std::shared_ptr<RaceEvent>>& GetAllActiveRaces() const { return _racesEvents; }
    std::shared_ptr<RaceEvent> GetActiveRace(std::string_view id) const;
    // The first live race whose opponents include that very participant.
    std::shared_ptr<RaceEvent> GetRaceFromPlayer(const RaceEventPlayer& opponent) const;
    bool HasAnyRace() const { return !_racesEvents.empty(); }
    void ForceUpdate();

    // The per-frame check: ends races whose join window lapsed, whose player won, whose leading
    // opponent finished or whose time ran out.
    void Update();

    const RacesPersistenceData& PersistenceData() const { return _racesPersistenceData; }
    // How often the feature's state was written since this controller was made.
    int SaveCount() const { return _saveCount; }

    static void describe(engine::Fields<RaceController>& f);

protected:
    void onUpdate() override { Update(); }

private:
    void LoadRaces();
    void CreateRace(const RaceEventData& definition);
    void AskForPlayerCountry(const std::shared_ptr<RaceEvent>& race);
    void AddLiveRace(const std::shared_ptr<RaceEvent>& race);
    void CheckRace(RaceEvent& race);
    // Created, joined and not finished.
    static bool IsRunning(const RaceEvent& race);
    void Save();

    Core::PersistentObject<RacesPersistenceData> _persistentData{std::string(PersistenceKey)};
    RacesPersistenceData _racesPersistenceData;
    std::vector<std::shared_ptr<RaceEvent>> _racesEvents;
    int _saveHolds = 0; // while above zero, a race finish leaves the save to the caller
    int _saveCount = 0;
};

} // namespace Ludra::Race
