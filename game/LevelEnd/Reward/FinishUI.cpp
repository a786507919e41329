/*
 * Chooses the level's ending screen and leads out of the level. Events from the boat, the end
 * cubes and the fight ask for a losing, winning or crash ending. `_won` and `_end` make a win or a
 * crash final, and `_left` shuts everything once the level is being left, so the delayed routines
 * test it again after waiting. Losing sets no flag, because a revive can lead back to the fight.
 */
#include "LevelEnd/Reward/FinishUI.h"

#include "LevelEnd/BoatHealth/BoatHealth.h"
#include "LevelEnd/BoatHealth/Revive.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Project/Finish/FinishCrash.h"
#include "Project/Finish/LevelEndCube.h"
#include "Quirn/Feedback/CameraShake.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "Runner/Camera/CameraManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/services/PublishingSdk.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WidgetTweens.h"

ENGINE_COMPONENT(FinishUI, "FinishUI");

void FinishUI::describe(engine::Fields<FinishUI>& f) {
    f.field("winningUI", &FinishUI::winningUI);
    f.field("fightHud", &FinishUI::fightHud);
    f.field("loosingUI", &FinishUI::loosingUI);
    f.field("multiplierLevelEnd", &FinishUI::multiplierLevelEnd);
    f.field("cubeLevelEndTransition", &FinishUI::cubeLevelEndTransition);
    f.field("winDelay", &FinishUI::winDelay, engine::Range{0, 10});
    f.field("crashDelay", &FinishUI::crashDelay, engine::Range{0, 10});
    f.field("transitionSeconds", &FinishUI::transitionSeconds, engine::Range{0, 10});
    f.field("winSound", &FinishUI::winSound);
    f.field("crashSound", &FinishUI::crashSound);
    f.method("Continue", &FinishUI::Continue);
}

FinishUI* FinishUI::Find() { return engine::findObjectOfType<FinishUI>(true); }

void FinishUI::onStart() {
    BoatHealth::killEvent.add(this, &FinishUI::ActivateLoosingUI);
    LevelEndCube::killEvent.add(this, &FinishUI::ActivateMultiplierLevelEnd);
    SniperController::fightOverEvent.add(this, &FinishUI::ActivateWinningUI);
    SniperController::shootingSceneEvent.add(*this, [this] { ShowFightHud(true); });
    // Back to the fight after a revive: the losing screen has been put away by the revive button.
    Revive::reviveEvent.add(*this, [this] { ShowFightHud(true); });
    // The fight display starts transparent and fades in when the shooting scene begins.
    if (fightHud) fightHud->setAlpha(0.0f);
}

void FinishUI::ShowFightHud(bool shown) {
    if (!fightHud) return;
    // A fade still running is ended first; otherwise a show and a hide within 0.3 s would both
    // write the alpha.
    engine::tween::killTweensOf(*fightHud);
    engine::tween::fade(*fightHud, shown ? 1.0f : 0.0f, 0.3f);
}

bool FinishUI::Shown(const engine::Ref<engine::GameObject>& screen) { return screen && screen->activeSelf(); }

// The fight display does not count as a screen here, only the four endings do.
bool FinishUI::Showing() const {
    return Shown(winningUI) || Shown(loosingUI) || Shown(multiplierLevelEnd) || Shown(cubeLevelEndTransition);
}


// The fight display fades out even when the screen itself is not set.
void FinishUI::ShowScreen(engine::Ref<engine::GameObject>& screen) {
    ShowFightHud(false);
    if (screen) screen->setActive(true);
}

void FinishUI::ActivateLoosingUI() {
    // The fight is decided or the level is on its way out: a late sinking changes nothing.
    if (_won || _end || _left) return;
    ShowScreen(loosingUI);
}

void FinishUI::ActivateWinningUI(bool won) {
    if (_won || _end || _left) return;
    // A lost fight takes the same path as a sunk boat, so both end on the losing screen, and the
    // second of the two to arrive merely activates it again.
    if (!won) {
        ActivateLoosingUI();
        return;
    }
    // Set before the delay starts, so a boat that sinks during winDelay can no longer bring up the
    // losing screen. One that is already up is put away.
    _won = true;
    if (loosingUI) loosingUI->setActive(false);
    startRoutine(WinningEnding());
}

engine::Routine FinishUI::WinningEnding() {
    co_await engine::wait::seconds(winDelay);
    // The level may have been left during the wait, and then neither sound nor screen should
    // follow.
    if (_left) co_return;
    if (winSound) winSound->play();
    ShowScreen(winningUI);
}

void FinishUI::ActivateMultiplierLevelEnd() {
    if (_end || _won || _left) return;
    _end = true;
    // The strip's own crash ending would leave the level under this one's screens.
    for (FinishCrash* crash : engine::findObjectsOfType<FinishCrash>(true)) crash->StandDown();
    const int level = Quirn::Common::GameManager::Instance()->playCounter;
    // Reported at the crash itself rather than after crashDelay, so it does not depend on which
    // screen follows.
    engine::PublishingSdk::instance().levelCompleted(engine::LevelType::Regular, level);
    if (crashSound) crashSound->play();
    SinkBoat();
    startRoutine(CrashEnding());
}

void FinishUI::SinkBoat() {
    if (engine::GameObject* boat = engine::GameObject::findWithTag("Player")) {
        engine::Transform& hull = boat->transform();
        engine::tween::moveY(hull, -1.0f, 0.5f);
        engine::tween::rotate(hull, glm::vec3(10.0f, 0.0f, 0.0f), 0.5f);
    }
    if (CameraManager* runnerCamera = engine::findObjectOfType<CameraManager>()) {
        runnerCamera->setEnabled(false);
        if (auto* shake = runnerCamera->gameObject().getComponent<Quirn::Common::CameraShake>()) shake->Shake();
    }
}

engine::Routine FinishUI::CrashEnding() {
    co_await engine::wait::seconds(crashDelay);
    if (_left) co_return;
    // Levels above kMultiplierLevels get the transition, which leaves by itself after
    // transitionSeconds. Earlier levels, and later ones without a transition set, go on to the
    // multiplier screen, which stays up.
    if (Quirn::Common::GameManager::Instance()->playCounter > kMultiplierLevels && cubeLevelEndTransition) {
        ShowScreen(cubeLevelEndTransition);
        co_await engine::wait::seconds(transitionSeconds);
        Leave(kCrashScreen);
        co_return;
    }
    // With no screen to show, the routine leaves at once instead of stopping on a finished level.
    if (!multiplierLevelEnd) {
        engine::log::warn("FinishUI '{}' has no crash screen: leaving the level", gameObject().name());
        Leave(kCrashScreen);
        co_return;
    }
    ShowScreen(multiplierLevelEnd);
}

void FinishUI::Continue() {
    // Acts only while the losing screen is up, so a call at another moment does not leave the
    // level.
    if (!Shown(loosingUI)) return;
    Leave(kLoseScreen);
}

// Returns true only for the call that really starts the scene change; repeated calls get false.
bool FinishUI::Leave(const std::string& screen) {
    if (_left) return false;
    // Set before the event is raised, so a listener that calls Leave again is refused.
    _left = true;
    auto& levelManager = Quirn::Common::GameManager::Instance()->levelManager;
    if (!levelManager) {
        engine::log::error("FinishUI: the level has no level manager to leave through");
        return false;
    }
    // Listeners get the name of the screen that was left before the scene change is requested.
    levelLeftEvent.raise(screen);
    levelManager->GotoNextSceneFail();
    return true;
}
