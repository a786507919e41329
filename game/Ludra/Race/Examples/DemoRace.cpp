#include "Ludra/Race/Examples/DemoRace.h"

#include "Ludra/Race/LudraSDK.h"

#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Ludra::Race::Examples {

namespace {

Core::RaceSDK& race() { return Core::LudraSDK::Api().Race; }

} // namespace

void DemoRace::describe(engine::Fields<DemoRace>& f) {
    f.method("CompleteLevel", &DemoRace::CompleteLevel);
    f.method("LoseLevel", &DemoRace::LoseLevel);
}

void DemoRace::onCreate() {
    // The template is made once per run; later scenes only refresh its screens.
    race().Initialize();
}

// Listeners go on with the component being enabled and off with it being disabled, so a component
// switched off and on again still hears the claim.
void DemoRace::onEnable() {
    _claimListener = race().AddClaimRewardListener(*this, [this](RewardData reward) { OnClaimReward(reward); });
    // Taken here, not when created: every level manager of the scene has registered by now.
    _levelManager = Quirn::Common::GameManager::Instance()->levelManager;
    if (_levelManager) {
        // After the level number is saved: a kill between the two saves then loses this level's point
        // for the races instead of counting the level again when it is replayed.
        _levelLeftListener = _levelManager->levelSavedEvent.add(*this, [this] { CompleteLevel(); });
    } else {
        engine::log::error("DemoRace: no level manager; finished levels will not count for races");
    }
}

void DemoRace::onDisable() {
    race().RemoveClaimRewardListener(_claimListener);
    if (_levelManager) {
        _levelManager->levelSavedEvent.remove(_levelLeftListener);
    }
}

void DemoRace::onStart() { startRoutine(OfferRaceOnItsLevel()); }

engine::Routine DemoRace::OfferRaceOnItsLevel() {
    co_await engine::wait::seconds(0.5);
    const auto& game = *Quirn::Common::GameManager::Instance();
    if (game.playCounter == kRaceLevel && game.ABVariant == kRaceVariant) {
        race().CreateRace();
    }
}

void DemoRace::CompleteLevel() {
    if (_complete) {
        return;
    }
    _complete = true;
    race().CompleteLevel();
    const auto current = race().IsInitialized() && race().HasAnyRace() ? race().GetCurrentRace() : nullptr;
    raceStatusEvent.raise(RaceStatus::Of(current.get()));
}

void DemoRace::LoseLevel() { race().LoseLevel(); }

void DemoRace::OnClaimReward(const RewardData& reward) {
    rewardClaimedEvent.raise(reward.Amount);
    const float amount = static_cast<float>(reward.Amount);
    // The claim cleans the race up right after this: the coins are in the purse and the player file
    // first, so a kill at any moment of the flight loses nothing.
    CreditReward(amount);
    engine::GameObject* holder = engine::GameObject::findWithTag("CoinsManager");
    auto* coins = holder ? holder->getComponent<Quirn::Common::CoinsManager>() : nullptr;
    if (coins == nullptr) {
        engine::log::warn("DemoRace: no coins manager; the race reward of {} is credited without coins", reward.Amount);
        return;
    }
    coins->FlyCoins(amount, kMoneyPerCoin);
}

void DemoRace::CreditReward(float amount) {
    auto& game = *Quirn::Common::GameManager::Instance();
    if (_levelManager) {
        _levelManager->UpdateResource(0, amount);
    } else {
        game.IncreaseResource(0, amount);
    }
    Quirn::Common::SaveLoadSystem::SavePlayer(game);
}

} // namespace Ludra::Race::Examples

ENGINE_COMPONENT(Ludra::Race::Examples::DemoRace, "DemoRace");
