#pragma once
// The race section of the library's access point. The first Initialize creates the feature's
// template ("LudraRacePrefab" in the packaged resources), which keeps itself across scene loads and
// holds the race controller, the race screens and the analytics; every call after that forwards to
// that controller.
#include "Ludra/Race/RaceController.h"
#include "Ludra/Race/RaceEventTypes.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Ludra::Core {

class RaceSDK {
public:
    static constexpr std::string_view RacePrefab = "LudraRacePrefab";

    // The first time (or once the template is gone with its world): InitializeRace. Every time: ForceUpdate.
    void Initialize();
    void InitializeRace();
    // The template exists and its controller is loaded.
    bool IsInitialized() const { return _initialized && _raceController; }

    // Called once the feature is ready, at once when it already is; tied to the owner's life.
    engine::ListenerId AddOnReadyListener(const engine::Object& owner, std::function<void()> onReady);
    void RemoveOnReadyListener(engine::ListenerId listener);

    void ForceUpdate();
    bool HasAnyRace() const;
    std::shared_ptr<Race::RaceEvent> GetCurrentRace() const;
    std::vector<std::shared_ptr<Race::RaceEvent>> GetAllActiveRaces() const;
    int GetActiveRacesCount() const;
    std::shared_ptr<Race::RaceEvent> GetRaceFromPlayer(const Race::RaceEventPlayer& opponent) const;

    void Join(std::string_view id);
    void CreateRace();
    void CreateRace(std::string_view id);
    void CompleteLevel();
    void LoseLevel();
    void CompleteCustomChallengeGoal(Race::RaceEventTypes type) { CompleteCustomChallengeGoal(type, 1); }
    void CompleteCustomChallengeGoal(Race::RaceEventTypes type, int quantity);
    void ClaimReward(const Race::RewardData& reward);

    engine::ListenerId AddClaimRewardListener(const engine::Object& owner, std::function<void(Race::RewardData)> listener);
    void RemoveClaimRewardListener(engine::ListenerId listener);
    engine::ListenerId AddFinishedRacedListener(const engine::Object& owner,
                                                std::function<void(std::shared_ptr<Race::RaceEvent>, bool)> listener);
    void RemoveFinishedRacedListener(engine::ListenerId listener);
    engine::ListenerId AddDeletedRaceListener(const engine::Object& owner,
                                              std::function<void(std::shared_ptr<Race::RaceEvent>)> listener);
    void RemoveDeletedRaceListener(engine::ListenerId listener);

    // The live controller; nullptr before Initialize.
    Race::RaceController* Controller() const { return _raceController.get(); }

private:
    // Logs (once per call) that the feature is used before Initialize; true when it is ready.
    bool Ready(std::string_view operation) const;

    engine::Event<> _onReady;
    bool _initialized = false;
    engine::Ref<Race::RaceController> _raceController;
};

} // namespace Ludra::Core
