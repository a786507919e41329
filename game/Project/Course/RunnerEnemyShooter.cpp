/*
 * Watches for the boat with a ray in each physics step and fires when the cooldown allows. The
 * step does the sight test and the timing, while Shoot plays the effect, tells listeners and
 * creates the projectile.
 */
#include "Project/Course/RunnerEnemyShooter.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

ENGINE_COMPONENT(RunnerEnemyShooter, "RunnerEnemyShooter");

void RunnerEnemyShooter::describe(engine::Fields<RunnerEnemyShooter>& f) {
    f.field("shootParticle", &RunnerEnemyShooter::shootParticle);
    f.field("shootPositionTransform", &RunnerEnemyShooter::shootPositionTransform);
    f.field("runnerEnemyProjectile", &RunnerEnemyShooter::runnerEnemyProjectile);
    f.field("cooldown", &RunnerEnemyShooter::cooldown, engine::Range::atLeast(0));
    f.field("_lastShootTime", &RunnerEnemyShooter::_lastShootTime);
}

bool RunnerEnemyShooter::SeesPlayer() const {
    const engine::LayerMask player = engine::Layers::mask({"Player"});
    // The mask holds just the player layer, so objects on other layers do not block the view;
    // distance has no limit.
    return engine::Physics::raycast(transform().position(), transform().forward(), engine::Physics::kInfinity, player);
}

void RunnerEnemyShooter::onPhysicsStep() {
    if (!SeesPlayer()) return;
    const float now = engine::Time::time();
    // After a shot at 4.0 with cooldown 1, the next comes at 5.0 or later. The stored time starts
    // at 0, so by default the first shot also waits out one cooldown of game time.
    if (now < _lastShootTime + cooldown) return;
    // Stamped before firing, so a turret without a projectile logs its warning once per cooldown,
    // not every step.
    _lastShootTime = now;
    Shoot();
}

// The shot leaves along the turret's own forward, so a turret turned by content fires where it looks.
void RunnerEnemyShooter::Shoot() {
    if (shootParticle) shootParticle->play();
    // Raised ahead of the projectile check, so listeners hear of the shot before its projectile
    // exists.
    shootEvent.raise(*this);
    if (!runnerEnemyProjectile) {
        engine::log::warn("RunnerEnemyShooter '{}' has no projectile to fire", gameObject().name());
        return;
    }
    // The muzzle gives only the position; without one the shot starts at the turret itself.
    const engine::Transform& muzzle = shootPositionTransform ? *shootPositionTransform : transform();
    engine::instantiate(runnerEnemyProjectile, muzzle.position(), transform().rotation());
}
