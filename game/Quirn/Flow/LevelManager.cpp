/*
 * Takes one level scene from its opening display to the way out. GameStarted finds the UIManager
 * that the display calls rely on, and LateStart later fetches the fade image from it. Resource
 * changes go to the shared GameManager first and then to the display. Both exits, won or failed,
 * meet in StartTransition, which lets a single Transition routine raise the play counter, save and
 * signal listeners. That routine loads no scene itself; LoadNextScene is a separate step.
 */
#include "Quirn/Flow/LevelManager.h"

#include "Quirn/Coins/CoinsManager.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/SaveLoadSystem.h"
#include "Quirn/Flow/UIManager.h"
#include "Quirn/Flow/Utils.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Quirn::Common {

// `image`, `coinsManagers` and `_uiManager` are not registered here because they are filled at run
// time, by LateStart, AddCoinsManager and GameStarted.
void LevelManager::describe(engine::Fields<LevelManager>& f) {
    f.field("tuto", &LevelManager::tuto);
    f.field("startEvent", &LevelManager::startEvent);
    f.field("levelSuccessfullEvent", &LevelManager::levelSuccessfullEvent);
    f.field("restartEvent", &LevelManager::restartEvent);
    f.field("numberOfResources", &LevelManager::numberOfResources);
    f.field("currentLevel", &LevelManager::currentLevel);
    f.field("nextLevel", &LevelManager::nextLevel);
    f.field("startFadeTime", &LevelManager::startFadeTime);
    f.field("endFadeTime", &LevelManager::endFadeTime);
    f.field("lateStartDelay", &LevelManager::lateStartDelay);
    f.method("StartLevel", &LevelManager::StartLevel);
    f.method("StartLevelAfterSticky", &LevelManager::StartLevelAfterSticky);
    f.method("StickyNotes", &LevelManager::StickyNotes);
    f.method("RestartLevel", &LevelManager::RestartLevel);
    f.method("RestartScene", &LevelManager::RestartScene);
    f.method("LevelSuccessfull", &LevelManager::LevelSuccessfull);
    f.method("GotoNextScene", &LevelManager::GotoNextScene);
    f.method("GotoNextSceneFail", &LevelManager::GotoNextSceneFail);
    f.method("LoadNextScene", &LevelManager::LoadNextScene);
}

void LevelManager::onCreate() {
    // Makes one empty slot per resource, and none for a negative count. The resource id is the
    // index, so with 5 resources AddCoinsManager accepts ids 0 to 4; a manager that registers
    // before this runs finds no slot.
    coinsManagers.assign(static_cast<std::size_t>(std::max(0, numberOfResources)), {});
    GameManager::Instance()->levelManager = this;
}

void LevelManager::onStart() {
    engine::Time::setTargetFrameRate(60);
    // Must come before LateStart, which reads the `_uiManager` found here.
    GameStarted();
    startRoutine(LateStart());
}

void LevelManager::AddCoinsManager(CoinsManager& coinsManager) {
    const int slot = coinsManager.resourceId;
    if (slot < 0 || slot >= static_cast<int>(coinsManagers.size())) {
        engine::log::error("Coins manager for resource {} has no slot (numberOfResources is {})", slot,
                           numberOfResources);
        return;
    }
    // A second manager with the same resource id replaces the first.
    coinsManagers[static_cast<std::size_t>(slot)] = &coinsManager;
}

void LevelManager::ShowResource(int resourceId, float amount) {
    if (_uiManager) _uiManager->IncreaseResource(resourceId, Utils::FormatNumber(amount));
}

// Overwrites the stored total and refreshes the display. Unlike UpdateResource it leaves the
// level's earnings alone and raises no event.
void LevelManager::SetResource(int resourceId, float amount) {
    GameManager& game = *GameManager::Instance();
    if (!game.resources || resourceId < 0 || resourceId >= static_cast<int>(game.resources->size())) {
        engine::log::error("SetResource: resource {} is not configured", resourceId);
        return;
    }
    (*game.resources)[static_cast<std::size_t>(resourceId)]->totalAmount = amount;
    ShowResource(resourceId, amount);
}

void LevelManager::UpdateResource(int resourceId, float amount) {
    GameManager& game = *GameManager::Instance();
    if (!game.resources) return;
    game.IncreaseResource(resourceId, amount);
    // The display gets the total read back after the change, while the event below carries only
    // the amount added.
    ShowResource(resourceId, game.GetResource(resourceId));
    // Sums the amounts of every resource id, so `levelMoney` is not limited to coins.
    _levelMoney += amount;
    levelMoney = Utils::FormatNumber(_levelMoney);
    resourceUpdatedEvent.raise(resourceId, amount);
}

void LevelManager::GameStarted() {
    // Replaces whatever `nextLevel` held before the start, including a value set through its
    // content field.
    nextLevel = "TransitionSceneCube";
    if (engine::GameObject* ui = engine::GameObject::findWithTag("UICamera")) _uiManager = ui->getComponent<UIManager>();
    if (!_uiManager) {
        engine::log::error("LevelManager: no UIManager on an object tagged UICamera");
        return;
    }
    GameManager& game = *GameManager::Instance();
    _uiManager->UpdateLevelOnStart("Level " + std::to_string(game.playCounter));
    if (game.resources) _uiManager->UpdateResourcesOnStart(*game.resources);
}

engine::Routine LevelManager::LateStart() {
    co_await engine::wait::seconds(lateStartDelay);
    // Kept in a member because Transition animates the same image when the level is left.
    image = _uiManager->fade;
    image->gameObject().setActive(true);
    image->setEnabled(true);
    // Grows the image to 40 times its size; Transition later shrinks it back to 1.
    engine::tween::scale(image->transform(), glm::vec3(40.0f), 0.5f).ease(engine::Ease::Linear);
}

void LevelManager::StartLevel() {
    startEvent.invoke();
    if (_uiManager->gameStartMenu) _uiManager->gameStartMenu->setActive(false);
    if (_uiManager->inGameMenu) _uiManager->inGameMenu->setActive(true);
}

void LevelManager::StartLevelAfterSticky() { _uiManager->gameStartMenu->setActive(true); }

void LevelManager::StickyNotes() {
    _uiManager->stickerMenu->setActive(true);
    _uiManager->gameStartMenu->setActive(false);
    _uiManager->inGameMenu->setActive(false);
    _uiManager->winUi->setActive(false);
}

void LevelManager::RestartLevel() {
    restartEvent.invoke();
    RestartScene();
}

// Reloads `currentLevel` without raising the play counter and without passing through the
// `_leaving` guard.
void LevelManager::RestartScene() {
    GameManager& game = *GameManager::Instance();
    if (game.resources) SaveLoadSystem::SavePlayer(game);
    // Tweens are stopped before the load so that none keeps driving objects of the scene being
    // left.
    engine::tween::killAll(false);
    world().loadScene(currentLevel);
}

void LevelManager::LevelSuccessfull() { levelSuccessfullEvent.invoke(); }

void LevelManager::GotoNextScene() {
    if (_uiManager && _uiManager->winUi) _uiManager->winUi->setActive(false);
    StartTransition(true);
}

void LevelManager::GotoNextSceneFail() {
    if (_uiManager && _uiManager->winUi) _uiManager->winUi->setActive(false);
    StartTransition(false);
}

void LevelManager::StartTransition(bool winning) {
    if (_leaving) {
        engine::log::warn("The level is already being left; ignoring a second request");
        return;
    }
    // Set before the routine starts, so a second request is refused while the first still waits.
    // Nothing resets it: it holds for the life of this component.
    _leaving = true;
    startRoutine(Transition(winning));
}

engine::Routine LevelManager::Transition(bool winning) {
    startGotoNextScene.raise();
    // Listeners get one frame to react before the counter is raised and the game is saved.
    co_await engine::wait::nextFrame();

    GameManager& game = *GameManager::Instance();
    game.IncreasePlayCount();
    // Set before the save, so a game closed from here on resumes at the next scene. Wins and
    // failures are recorded alike; `winning` only decides the spin below.
    game.currentLevel = nextLevel;
    // A failed save is logged and tried again at the next save point; the level is left all the same.
    SaveLoadSystem::SavePlayer(game);
    levelSavedEvent.raise();

    // The image is still unset when the level is left before LateStart's delay has passed; the
    // transition then goes on without the animation.
    if (image) {
        if (winning)
            engine::tween::localRotate(image->transform(), glm::vec3(0, 0, 360), 2.0f,
                                       engine::RotateMode::FastBeyond360);
        engine::tween::scale(image->transform(), glm::vec3(1.0f), 0.1f);
    }
    // Matches the 0.1 s shrink, so the signal comes as the image reaches its small size. The
    // two-second spin is not waited for.
    co_await engine::wait::seconds(0.1);
    gotoNextScene.raise();
}

void LevelManager::LoadNextScene() { world().loadScene(nextLevel); }

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::LevelManager, "LevelManager");
