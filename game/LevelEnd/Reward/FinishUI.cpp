#include "LevelEnd/Reward/FinishUI.h"

#include "LevelEnd/Sniper/SniperController.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/Input/MobileControls.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(FinishUI, "FinishUI");

void FinishUI::describe(engine::Fields<FinishUI>& f) {
    f.field("winScreen", &FinishUI::winScreen);
    f.field("loseScreen", &FinishUI::loseScreen);
    f.method("Continue", &FinishUI::Continue);
}

void FinishUI::onCreate() {
    SniperController::fightOverEvent.add(*this, [this](bool won) { Show(won); });
    Quirn::Common::MobileControls::EndedTouch.add(this, &FinishUI::Tapped);
}

void FinishUI::Show(bool won) {
    if (_showing) return;
    _showing = true;
    _won = won;
    _shownAt = engine::Time::time();
    if (winScreen) winScreen->setActive(won);
    if (loseScreen) loseScreen->setActive(!won);
}

bool FinishUI::AcceptsTap() const { return _showing && !_left && engine::Time::time() - _shownAt >= kTapDelay; }

void FinishUI::Tapped(engine::Ray) {
    if (AcceptsTap()) Continue();
}

void FinishUI::Continue() {
    if (!_showing || _left) return;
    _left = true;
    auto& levelManager = Quirn::Common::GameManager::Instance()->levelManager;
    if (!levelManager) {
        engine::log::error("FinishUI: the level has no level manager to leave through");
        return;
    }
    levelLeftEvent.raise(_won);
    levelManager->GotoNextSceneFail();
}
