/*
 * Hides the icon at start and brings it up through a delayed routine, which the next-scene event
 * can start again. The run's start hides it and sets a flag that the routine reads.
 */
#include "meta/Menus/RaceIconEnable.h"

#include "Quirn/Flow/LevelManager.h"
#include "Runner/Boat/InputManager.h"
#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(RaceIconEnable, "RaceIconEnable");

void RaceIconEnable::describe(engine::Fields<RaceIconEnable>& f) {
    f.field("icon", &RaceIconEnable::icon);
    f.method("EnableButton", &RaceIconEnable::EnableButton);
    f.method("DisableButton", &RaceIconEnable::DisableButton);
}

void RaceIconEnable::onStart() {
    Quirn::Common::LevelManager::gotoNextScene.add(this, &RaceIconEnable::EnableButton);
    InputManager::gameStartedEvent.add(this, &RaceIconEnable::DisableButton);
    // Hidden until the level has settled in; a scene that starts is a level that starts.
    if (icon) icon->setActive(false);
    EnableButton();
}

void RaceIconEnable::EnableButton() { startRoutine(ShowSoon()); }

engine::Routine RaceIconEnable::ShowSoon() {
    co_await engine::wait::seconds(kShowDelay);
    // Read after the wait: if the run starts at 0.2 s, the routine due at 0.5 s must not bring the
    // icon back.
    if (icon && !_runStarted) icon->setActive(true);
}

void RaceIconEnable::DisableButton() {
    _runStarted = true;
    if (icon) icon->setActive(false);
}
