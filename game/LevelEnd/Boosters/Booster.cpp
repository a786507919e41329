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
    BoatHealth::killEvent.add(this, &Booster::DisableOnLevelEnd);
    Monster::monsterDestroyedEvent.add(this, &Booster::DisableOnLevelEnd);
}

void Booster::EnableButton() {
    if (!_clicked) startRoutine(EnableDisable(true, delay));
}

void Booster::DisableButton() { startRoutine(EnableDisable(false, 0.0f)); }

void Booster::EnableReviveButton() {
    if (_clicked) return;
    _end = false;
    startRoutine(EnableDisable(true, delay));
}

void Booster::DisableOnLevelEnd() {
    _end = true;
    startRoutine(EnableDisable(false, 0.0f));
}

// A show that waited through a hide must not bring the button back over the open scope, nor after
// the level ended or the booster was used.
bool Booster::MayShow() const {
    if (_end || _clicked) return false;
    const SniperController* sniper = engine::findObjectOfType<SniperController>();
    return !sniper || (sniper->State() != SniperStates::SniperView && !sniper->FightIsOver());
}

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
