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
    _coinsListener = Quirn::Common::CoinsManager::coinsCollectedEvent.add(*this, [this] { SaveClaimedCoins(); });
    // Taken here, not when created: every level manager of the scene has registered by now.
    _levelManager = Quirn::Common::GameManager::Instance()->levelManager;
    if (_levelManager) {
        _levelLeftListener = _levelManager->startGotoNextScene.add(*this, [this] { CompleteLevel(); });
    } else {
        engine::log::error("DemoRace: no level manager; finished levels will not count for races");
    }
}

void DemoRace::onDisable() {
    race().RemoveClaimRewardListener(_claimListener);
    Quirn::Common::CoinsManager::coinsCollectedEvent.remove(_coinsListener);
    if (_levelManager) {
        _levelManager->startGotoNextScene.remove(_levelLeftListener);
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
    auto& game = *Quirn::Common::GameManager::Instance();
    _claimedBalance = game.GetResource(0) + static_cast<float>(reward.Amount);
    engine::GameObject* holder = engine::GameObject::findWithTag("CoinsManager");
    auto* coins = holder ? holder->getComponent<Quirn::Common::CoinsManager>() : nullptr;
    if (coins == nullptr) {
        // The reward must not be lost with the animation: credit it plainly.
        engine::log::error("DemoRace: no coins manager; crediting the race reward of {} directly", reward.Amount);
        game.IncreaseResource(0, static_cast<float>(reward.Amount));
        SaveClaimedCoins();
        return;
    }
    coins->AddCoinsAnimate(static_cast<float>(reward.Amount), kMoneyPerCoin);
}

// The race is gone from the store as soon as it is claimed, so its coins are saved as soon as they
// are credited, not at the next level transition.
void DemoRace::SaveClaimedCoins() {
    if (!_claimedBalance) {
        return;
    }
    SavePlayer();
    if (Quirn::Common::GameManager::Instance()->GetResource(0) >= *_claimedBalance) {
        _claimedBalance.reset();
    }
}

void DemoRace::SavePlayer() {
    try {
        Quirn::Common::SaveLoadSystem::SavePlayer(*Quirn::Common::GameManager::Instance());
    } catch (const std::exception& failure) {
        engine::log::error("Saving the player file after a race reward failed: {}", failure.what());
    }
}

} // namespace Ludra::Race::Examples

ENGINE_COMPONENT(Ludra::Race::Examples::DemoRace, "DemoRace");
