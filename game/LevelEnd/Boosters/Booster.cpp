#include "LevelEnd/Boosters/Booster.h"

#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "LevelEnd/BoatHealth/Revive.h"
#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Quirn/State/GameManager.h"

void Booster::onStart() {
    // The first level's boosters stay as the editor left them.
    const auto* game = Quirn::Common::GameManager::Instance();
    if (!game || game->playCounter < kFirstLevel) return;
    SniperController::shootingSceneEvent.add(this, &Booster::EnableButton);
    SniperController::startShootEvent.add(this, &Booster::DisableButton);
    SniperController::shootEvent.add(this, &Booster::EnableButton);
    Revive::reviveEvent.add(this, &Booster::EnableReviveButton);
    BoatHealth::killEvent.add(this, &Booster::DisableShieldButtonOnLevelEnd);
    Monster::monsterDestroyedEvent.add(this, &Booster::DisableShieldButtonOnLevelEnd);
    // Every shot spent with the boat afloat ends the level too.
    SniperController::fightOverEvent.add(*this, [this](bool) { DisableShieldButtonOnLevelEnd(); });
}

void Booster::EnableButton() {
    _aiming = false;
    if (!_clicked) startRoutine(EnableDisable(true, delay));
}

void Booster::DisableButton() {
    _aiming = true;
    startRoutine(EnableDisable(false, 0.0f));
}

void Booster::EnableReviveButton() {
    if (_clicked) return;
    _end = false;
    startRoutine(EnableDisable(true, delay));
}

void Booster::DisableShieldButtonOnLevelEnd() {
    _end = true;
    startRoutine(EnableDisable(false, 0.0f));
}

// A show that waited through a hide must not bring the button back over the open scope, nor after
// the level ended or the booster was used.
bool Booster::MayShow() const { return !_end && !_clicked && !_aiming; }

engine::Routine Booster::EnableDisable(bool enable, float wait) {
    if (button) button->interactable = VideoAvailable();
    if (wait > 0.0f) co_await engine::wait::seconds(wait);
    else co_await engine::wait::nextFrame();
    if (extraPowerButton) extraPowerButton->setActive(enable && MayShow());
}

void Booster::ExtraPowerOnClick() {
    if (!VideoAvailable()) return;
    _clicked = true;
    if (extraPowerButton) extraPowerButton->setActive(false);
    ShowVideo(Placement());
}

void Booster::OnRewarded(const std::string& placement) {
    if (placement != Placement()) return;
    _clicked = true;
    if (extraPowerButton) extraPowerButton->setActive(false);
    Reward();
    boosterUsedEvent.raise(std::string(Placement()));
}
