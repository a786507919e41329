/*
 * Hands the level from the runner to the sniper. Entering the trigger starts a routine that raises
 * the shooting event, to which LevelInitiate answers by removing the course, then stops the
 * runner's fire, waits and starts the sniper.
 */
#include "LevelEnd/Setup/StartShooting.h"

#include "LevelEnd/Sniper/SniperController.h"
#include "Project/Shooting/RunnerShooter.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(StartShooting, "StartShooting");

void StartShooting::describe(engine::Fields<StartShooting>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("shooting", &StartShooting::shooting);
    f.field("model", &StartShooting::model);
}

void StartShooting::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    complete = true;
    startRoutine(Shooting());
    if (model) model->setActive(false);
}

engine::Routine StartShooting::Shooting() {
    startShootingEvent.raise();
    // Fire is stopped before the wait, otherwise the shooter could go on firing during that
    // second.
    if (RunnerShooter* shooter = engine::findObjectOfType<RunnerShooter>()) shooter->_shoot = false;
    co_await engine::wait::seconds(1.0);
    SniperController* sniper = shooting ? shooting.get() : engine::findObjectOfType<SniperController>();
    if (!sniper) {
        engine::log::error("StartShooting: the level has no sniper to hand the boat to");
        co_return;
    }
    sniper->StartSniper();
}
