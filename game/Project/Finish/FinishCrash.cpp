/*
 * Answers a cube crash by showing the banner, waiting delay seconds and leaving the level as
 * failed. The _leaving flag lets this happen at most once, and StandDown sets the same flag to
 * block a crash that comes later.
 */
#include "Project/Finish/FinishCrash.h"

#include "Project/Finish/LevelEndCube.h"
#include "Quirn/Flow/LevelManager.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(FinishCrash, "FinishCrash");

void FinishCrash::describe(engine::Fields<FinishCrash>& f) {
    f.field("banner", &FinishCrash::banner);
    f.field("delay", &FinishCrash::delay, engine::Range{0, 10});
}

void FinishCrash::onCreate() { LevelEndCube::killEvent.add(this, &FinishCrash::Crashed); }

void FinishCrash::StandDown() {
    _stoodDown = true;
    _leaving = true;
    // Ends a countdown already running, so standing down after the crash still keeps this ending
    // from leaving the level.
    stopAllRoutines();
    if (banner) banner->setActive(false);
}

void FinishCrash::Crashed() {
    if (_leaving) return;
    _leaving = true;
    if (banner) banner->setActive(true);
    startRoutine(LeaveSoon());
}

engine::Routine FinishCrash::LeaveSoon() {
    co_await engine::wait::seconds(delay);
    auto& levelManager = Quirn::Common::GameManager::Instance()->levelManager;
    if (!levelManager) {
        engine::log::error("FinishCrash: the level has no level manager to leave through");
        co_return;
    }
    levelManager->GotoNextSceneFail();
}
