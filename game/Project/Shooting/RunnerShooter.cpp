/*
 * Fires volleys on a timer while `_shoot` is set and keeps the boat's fire as base values plus
 * increases. A boat evolution replaces the base through UpdateProjectile, the Increase methods add
 * to the rest, and both go through ChangeFire so that listeners hear of a real difference.
 * Interval, range and damage are computed when asked for, so a change reaches the next volley,
 * while shots already flying keep what Spawn gave them.
 */
#include "Project/Shooting/RunnerShooter.h"

#include "Project/Evolution/EvolutionManager.h"
#include "Project/Offers/DoubleShootButton.h"
#include "Project/Shooting/RunnerProjectile.h"
#include "Project/Shooting/ShootingCamera.h"
#include "Quirn/Feedback/SFXManager.h"
#include "Runner/Boat/InputManager.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

ENGINE_COMPONENT(RunnerShooter, "RunnerShooter");

void RunnerShooter::describe(engine::Fields<RunnerShooter>& f) {
    f.field("projectile", &RunnerShooter::projectile);
    f.field("shootCooldown", &RunnerShooter::shootCooldown, engine::Range::atLeast(0));
    f.field("muzzleFlash", &RunnerShooter::muzzleFlash);
    f.field("shootSound", &RunnerShooter::shootSound);
    f.field("_damage", &RunnerShooter::_damage);
    f.field("_projectileLifeTime", &RunnerShooter::_projectileLifeTime, engine::Range::atLeast(0));
    // The cast picks the bool overload, which switches the fire at once, without the 0.2 s wait or
    // the event of the other one.
    f.method("StartShooting", static_cast<void (RunnerShooter::*)(bool)>(&RunnerShooter::StartShooting));
    f.method("DoubleShoot", &RunnerShooter::DoubleShoot);
    f.method("TripleShoot", &RunnerShooter::TripleShoot);
}

RunnerShooter* RunnerShooter::OfPlayer() {
    PlayerController* player = PlayerController::Instance();
    return player ? player->gameObject().getComponent<RunnerShooter>() : nullptr;
}

void RunnerShooter::onCreate() {
    InputManager::gameStartedEvent.add(this, static_cast<void (RunnerShooter::*)()>(&RunnerShooter::StartShooting));
    DoubleShootButton::doubleShotEvent.add(this, &RunnerShooter::DoubleShoot);
    DoubleShootButton::tripleShotEvent.add(this, &RunnerShooter::TripleShoot);
    EvolutionManager::evolutionEvent.add(this, &RunnerShooter::UpdateProjectile);
}

void RunnerShooter::onStart() {
    if (engine::GameObject* sound = engine::GameObject::findWithTag("SFXManager"))
        _sfxManager = sound->getComponent<Quirn::Common::SFXManager>();
    _shootingCamera = engine::findObjectOfType<ShootingCamera>(true);
}

void RunnerShooter::StartShooting() { startRoutine(StartShootingSoon()); }

engine::Routine RunnerShooter::StartShootingSoon() {
    co_await engine::wait::seconds(0.2);
    _shoot = true;
    // The fire the run starts with (boat, shop and rank applied), for whoever follows it.
    fireChangedEvent.raise(CurrentFire(), CurrentFire());
}

// With a cooldown of 0.4 and an increase of 0.3 the result is 0.14, not 0.1. The surplus stays in
// `_rateIncrease`, so a later decrease has to use it up before the fire slows.
float RunnerShooter::FireInterval() const { return std::max(kMinimumInterval, shootCooldown - _rateIncrease); }

template <class F> void RunnerShooter::ChangeFire(F&& change) {
    const FireState before = CurrentFire();
    change();
    const FireState after = CurrentFire();
    // Compares the resulting fire, not the raw increases: a rate gain while the interval already
    // sits at its minimum raises no event.
    if (before.interval != after.interval || before.lifetime != after.lifetime || before.damage != after.damage)
        fireChangedEvent.raise(before, after);
}

void RunnerShooter::UpdateProjectile(const BoatsScriptableObject::Boat& boat) {
    // Replaces the base values alone, so what gates have added survives a change of boat.
    ChangeFire([&] {
        shootCooldown = boat.runnerShootingCooldown;
        _damage = boat.runnerShootingDamage;
        _projectileLifeTime = boat.runnerProjectileLifeTime;
    });
}

void RunnerShooter::IncreaseProjectileRate(float increase) {
    // An increase of 0.01 takes 0.05 s off the interval, as from 0.40 to 0.35; a negative one
    // lengthens it.
    ChangeFire([&] { _rateIncrease += increase * 5.0f; });
}

void RunnerShooter::IncreaseProjectileLifeTime(float increase) {
    // An increase of 20 adds 0.2 s of flight, which is 8 units at a projectile speed of 40.
    ChangeFire([&] { _lifeTimeIncrease += increase / 100.0f; });
}

void RunnerShooter::IncreaseProjectileDamage(float increase) {
    ChangeFire([&] { _damageIncrease += increase; });
}

void RunnerShooter::onUpdate() {
    if (_shoot && engine::Time::time() >= _lastShootTime + FireInterval()) Shoot();
}

glm::vec3 RunnerShooter::FiringPoint() {
    // The point lives on the boat model, which the evolution swaps: look again once it is gone.
    if (!_firingPoint) _firingPoint = engine::GameObject::find("ShootingPosition");
    return _firingPoint ? _firingPoint->transform().position() : transform().position() + glm::vec3(0, 1, 0);
}

void RunnerShooter::Shoot() {
    if (_sfxManager) _sfxManager->VibrateLight();
    if (_shootingCamera && _shootingCamera->shootingParticles) _shootingCamera->shootingParticles->play();
    if (muzzleFlash) muzzleFlash->play();
    if (shootSound) shootSound->play();

    // Cancels the unit FiringPoint adds in its fallback, so without a firing point the shots start
    // at the boat's own height; with one they start a unit below it.
    const glm::vec3 base = FiringPoint() + glm::vec3(0, -1, 0);
    int shots = 1;
    // Has to be tested first: TripleShoot leaves `_doubleShoot` set, so the other order would keep
    // firing doubles.
    if (_tripleShoot) {
        Spawn(base + glm::vec3(0.65f, 0, 0));
        Spawn(base - glm::vec3(0.65f, 0, 0));
        Spawn(base);
        shots = 3;
    } else if (_doubleShoot) {
        Spawn(base + glm::vec3(0.5f, 0, 0));
        Spawn(base - glm::vec3(0.5f, 0, 0));
        shots = 2;
    } else {
        Spawn(base);
    }
    _lastShootTime = engine::Time::time();
    volleyEvent.raise(shots);
}

void RunnerShooter::Spawn(const glm::vec3& at) {
    if (!projectile) {
        engine::log::warn("RunnerShooter on '{}' has no projectile template", gameObject().name());
        return;
    }
    // Created inactive so that damage and lifetime are in place before the projectile's onStart
    // begins its timer.
    engine::GameObject& shot = engine::instantiate(projectile, at, engine::math::identity(), nullptr, {.active = false});
    if (auto* bullet = shot.getComponent<RunnerProjectile>()) {
        bullet->damage = ProjectileDamage();
        bullet->lifetime = ProjectileLifeTime();
    }
    shot.setActive(true);
}
