/*
 * Gives the rest of the game one entry point to the race feature: it instantiates the feature's
 * template, keeps the RaceController found in it and passes calls on. Initialize() has to succeed
 * first. Before that, queries and actions log an error and return an empty answer or do nothing,
 * while ForceUpdate() and the removal of controller listeners are skipped without a log.
 * AddOnReadyListener works before then and is the way to learn when the rest can be used.
 */
#include "Ludra/Race/RaceSDK.h"

#include "Ludra/Race/LudraUtil.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

namespace Ludra::Core {

// Can be called repeatedly: once the feature is up, a further call only forces an update, and
// after a failed attempt it tries the setup again.
void RaceSDK::Initialize() {
    if (!IsInitialized()) {
        InitializeRace();
    }
    ForceUpdate();
}

void RaceSDK::InitializeRace() {
    // Cleared first, so that each early return below leaves the feature off with no controller
    // from a previous attempt.
    _initialized = false;
    _raceController.reset();
    const auto prefab = engine::Template::load("resources/" + std::string(RacePrefab));
    if (!prefab) {
        engine::log::error("The race feature's template \"{}\" cannot be loaded; races are off", RacePrefab);
        return;
    }
    engine::GameObject& root = engine::instantiate(*prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    auto* controller = root.getComponentInChildren<Race::RaceController>(true);
    if (controller == nullptr) {
        engine::log::error("The race feature's template \"{}\" has no RaceController; races are off", RacePrefab);
        // The template has already been instantiated at this point; without this, every further
        // attempt would leave another unused root behind.
        engine::destroy(root);
        return;
    }
    _raceController = controller;
    // Set before the controller is initialised, so that the request is in place should
    // initialisation need the country code.
    controller->RequestCountryCode = [](std::function<void(const std::string&)> onCode) {
        LudraUtil::GetGeoLocationAsync(std::move(onCode));
    };
    controller->Initialize();
    // Raised before the event, so a listener can already use the feature from within its callback.
    _initialized = true;
    _onReady.raise();
}

// A listener added late is called at once, before its id has been returned to the caller. It is
// added as a copy, not moved, because this direct call still needs it. It also stays registered
// after that call.
engine::ListenerId RaceSDK::AddOnReadyListener(const engine::Object& owner, std::function<void()> onReady) {
    const auto id = _onReady.add(owner, onReady);
    if (IsInitialized()) {
        onReady();
    }
    return id;
}

void RaceSDK::RemoveOnReadyListener(engine::ListenerId listener) { _onReady.remove(listener); }

// The guard in front of the controller: callers use the pointer only after it returns true. The
// operation's name goes into the log to show which call came too early.
bool RaceSDK::Ready(std::string_view operation) const {
    if (IsInitialized()) {
        return true;
    }
    engine::log::error("Race feature: {} before the feature was initialised", operation);
    return false;
}

// Checks without Ready() because Initialize() also calls this after a failed setup, which has
// logged its own error.
void RaceSDK::ForceUpdate() {
    if (IsInitialized()) {
        _raceController->ForceUpdate();
    }
}

bool RaceSDK::HasAnyRace() const { return Ready("HasAnyRace") && _raceController->HasAnyRace(); }

std::shared_ptr<Race::RaceEvent> RaceSDK::GetCurrentRace() const {
    return Ready("GetCurrentRace") ? _raceController->GetCurrentRace() : nullptr;
}

std::vector<std::shared_ptr<Race::RaceEvent>> RaceSDK::GetAllActiveRaces() const {
    if (!Ready("GetAllActiveRaces")) {
        return {};
    }
    return _raceController->GetAllActiveRaces();
}

// 0 can mean no active races or a feature that is not up; only the log tells them apart.
int RaceSDK::GetActiveRacesCount() const {
    return Ready("GetActiveRacesCount") ? static_cast<int>(_raceController->GetAllActiveRaces().size()) : 0;
}

std::shared_ptr<Race::RaceEvent> RaceSDK::GetRaceFromPlayer(const Race::RaceEventPlayer& opponent) const {
    return Ready("GetRaceFromPlayer") ? _raceController->GetRaceFromPlayer(opponent) : nullptr;
}

void RaceSDK::Join(std::string_view id) {
    if (Ready("Join")) {
        _raceController->JoinRace(id);
    }
}

void RaceSDK::CreateRace() {
    if (Ready("CreateRace")) {
        _raceController->CreateRace();
    }
}

// Creates the race with the given id, where the overload without one leaves the choice to the
// controller.
void RaceSDK::CreateRace(std::string_view id) {
    if (Ready("CreateRace")) {
        _raceController->CreateRace(id);
    }
}

void RaceSDK::CompleteLevel() {
    if (Ready("CompleteLevel")) {
        _raceController->CompleteLevel();
    }
}

void RaceSDK::LoseLevel() {
    if (Ready("LoseLevel")) {
        _raceController->LoseLevel();
    }
}

void RaceSDK::CompleteCustomChallengeGoal(Race::RaceEventTypes type, int quantity) {
    if (Ready("CompleteCustomChallengeGoal")) {
        _raceController->CompleteGoal(type, quantity);
    }
}

void RaceSDK::ClaimReward(const Race::RewardData& reward) {
    if (Ready("ClaimReward")) {
        _raceController->ClaimReward(reward);
    }
}

// A listener added too early is dropped, not queued, and the caller gets a default id. Adding it
// from an on-ready listener avoids that. The other two Add methods for controller events below
// work the same way.
engine::ListenerId RaceSDK::AddClaimRewardListener(const engine::Object& owner,
                                                   std::function<void(Race::RewardData)> listener) {
    return Ready("AddClaimRewardListener") ? _raceController->onClaimReward.add(owner, std::move(listener))
                                           : engine::ListenerId{};
}

// Does not log when the feature is off, so an owner whose listener was refused can still run its
// usual clean-up.
void RaceSDK::RemoveClaimRewardListener(engine::ListenerId listener) {
    if (IsInitialized()) {
        _raceController->onClaimReward.remove(listener);
    }
}

engine::ListenerId RaceSDK::AddFinishedRacedListener(
    const engine::Object& owner, std::function<void(std::shared_ptr<Race::RaceEvent>, bool)> listener) {
    return Ready("AddFinishedRacedListener") ? _raceController->onRaceFinished.add(owner, std::move(listener))
                                             : engine::ListenerId{};
}

void RaceSDK::RemoveFinishedRacedListener(engine::ListenerId listener) {
    if (IsInitialized()) {
        _raceController->onRaceFinished.remove(listener);
    }
}

// Listens to the deletion event, which is separate from the finish event and carries no result.
engine::ListenerId RaceSDK::AddDeletedRaceListener(const engine::Object& owner,
                                                   std::function<void(std::shared_ptr<Race::RaceEvent>)> listener) {
    return Ready("AddDeletedRaceListener") ? _raceController->onRaceDeleted.add(owner, std::move(listener))
                                           : engine::ListenerId{};
}

void RaceSDK::RemoveDeletedRaceListener(engine::ListenerId listener) {
    if (IsInitialized()) {
        _raceController->onRaceDeleted.remove(listener);
    }
}

} // namespace Ludra::Core
