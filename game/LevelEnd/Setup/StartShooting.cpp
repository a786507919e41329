/*
 * Carries the boat from the course into the fight. Entering the trigger starts Shooting, which
 * announces the hand-over, stops the runner's gun, waits a second and starts the sniper. It then
 * awaits SkipAnEmptyFight, which watches the sniper's state and the monster's build and ends the
 * level if nothing can be fought.
 */
#include "LevelEnd/Setup/StartShooting.h"

#include "LevelEnd/Monster/Monster.h"
#include "LevelEnd/Monster/VoxelizedMesh.h"
#include "LevelEnd/Sniper/SniperController.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Quirn/State/GameManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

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
    // Raised before the wait, so listeners act as the boat enters, a second ahead of the sniper.
    startShootingEvent.raise();
    if (RunnerShooter* shooter = engine::findObjectOfType<RunnerShooter>()) shooter->_shoot = false;
    co_await engine::wait::seconds(1.0);
    SniperController* sniper = shooting ? shooting.get() : engine::findObjectOfType<SniperController>();
    if (!sniper) {
        engine::log::error("StartShooting: the level has no sniper to hand the boat to");
        co_return;
    }
    sniper->StartSniper();
    co_await SkipAnEmptyFight(*sniper);
}

// A fight with nothing to shoot at would never end: once the scope is up (and any build that was
// still going has finished), a level without a fightable monster ends its fight at once.
engine::Routine StartShooting::SkipAnEmptyFight(SniperController& sniper) {
    // The sniper may be destroyed during the waits below, so it is held by a Ref and tested again
    // after them instead of trusting the parameter.
    const engine::Ref<SniperController> held(sniper);
    co_await engine::wait::until([&] { return !held || held->State() == SniperStates::Ready || held->FightIsOver(); });
    if (!held || held->FightIsOver()) co_return;
    // Started at clock time 42, the wait gives up at 52 even if a build is still going.
    const double buildDeadline = world().clock().time + kBuildWait;
    co_await engine::wait::until(
        [&] { return !engine::findObjectOfType<VoxelizedMesh>() || world().clock().time >= buildDeadline; });
    // The fight can end during the build wait; ending it here again would close the level twice.
    if (!held || held->FightIsOver()) co_return;
    Monster* monster = engine::findObjectOfType<Monster>();
    const engine::Camera* scope = held->ShootingCamera();
    // Whether the monster can be hit is judged from the shooting camera, or from the sniper itself
    // when it has none.
    const glm::vec3 from = scope ? scope->transform().position() : held->transform().position();
    if (monster && monster->Fightable(from)) co_return;
    const int level = Quirn::Common::GameManager::Instance()->playCounter;
    if (monster)
        engine::log::warn("Level {}: monster '{}' has nothing a shot can hit; the fight is skipped", level,
                          monster->gameObject().name());
    else engine::log::warn("Level {}: there is no monster to fight; the fight is skipped", level);
    // Only a monster that exists is told of the skip; LevelEnd follows in either case.
    if (monster) monster->SkipFight();
    held->LevelEnd();
}
