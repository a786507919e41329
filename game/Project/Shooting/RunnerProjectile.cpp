/*
 * Moves a shot forward on each physics step, passes its hits on to the gates, packs, buckets and
 * finish cubes it touches, and then removes it. Two routines can end the shot: the lifetime timer
 * begun in onStart, or Explode after a contact that counted. RunnerShooter sets damage and
 * lifetime while the shot is still inactive, because the timer reads the lifetime as soon as it
 * starts.
 */
#include "Project/Shooting/RunnerProjectile.h"

#include "Project/Ammo/AmmoBucket.h"
#include "Project/Ammo/AmmoPack.h"
#include "Project/Finish/LevelEndCube.h"
#include "Project/Gates/AmmoBucketUpgradeGate.h"
#include "Project/Gates/DoubleFireGate.h"
#include "Project/Gates/Gate.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(RunnerProjectile, "RunnerProjectile");

void RunnerProjectile::describe(engine::Fields<RunnerProjectile>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("lifetime", &RunnerProjectile::lifetime, engine::Range::atLeast(0));
    f.field("damage", &RunnerProjectile::damage);
    f.field("speed", &RunnerProjectile::speed);
    f.field("model", &RunnerProjectile::model);
}

void RunnerProjectile::onStart() {
    startRoutine(DestroyAfterLifetime());
    // The first step is taken at once instead of waiting for onPhysicsStep; at speed 40 and a step
    // of 0.02 s that is 0.8 units.
    Move(engine::Time::fixedDeltaTime());
}

void RunnerProjectile::onPhysicsStep() { Move(engine::Time::fixedDeltaTime()); }

void RunnerProjectile::Move(float seconds) {
    transform().setPosition(transform().position() + transform().forward() * (speed * seconds));
}

engine::Routine RunnerProjectile::DestroyAfterLifetime() {
    co_await engine::wait::seconds(lifetime);
    engine::destroy(gameObject());
}

void RunnerProjectile::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    bool hit = false;
    if (Gate* gate = other.getComponent<Gate>()) {
        complete = true;
        gate->Bump(damage);
        // A bucket's upgrade gate gets two effects from one shot: Bump on the gate and a counted
        // hit on its bucket, if it has one.
        if (auto* bucketGate = dynamic_cast<AmmoBucketUpgradeGate*>(gate); bucketGate && bucketGate->bucket)
            bucketGate->bucket->BulletHit();
        hit = true;
    }
    if (AmmoPack* pack = other.getComponent<AmmoPack>()) {
        complete = true;
        pack->LoadAmmo();
        hit = true;
    }
    if (other.getComponent<DoubleFireGate>()) {
        complete = true;
        hit = true;
    }
    if (AmmoBucket* bucket = other.getComponent<AmmoBucket>()) {
        complete = true;
        bucket->BulletHit();
        hit = true;
    }
    // A finish cube leaves the shot live: in its last two frames it may still hit what stands behind.
    if (LevelEndCube* cube = other.getComponent<LevelEndCube>()) {
        cube->Hit(damage);
        hit = true;
    }
    // However many checks matched, one contact raises hitEvent once.
    if (hit) {
        hitEvent.raise(other);
        startRoutine(Explode());
    }
}

engine::Routine RunnerProjectile::Explode() {
    // A shot can count several contacts before it is gone; the flag leaves the effect and the
    // delayed destruction to the first.
    if (_exploding) co_return;
    _exploding = true;
    if (model) model->setActive(false);
    if (onEnterEffect) {
        engine::GameObject& effect = engine::instantiate(onEnterEffect->gameObject(), transform().position(),
                                                         engine::math::identity(), nullptr, {.active = false});
        effect.setActive(true);
    }
    co_await engine::wait::nextFrame();
    startRoutine(DestroyNextFrame());
}

engine::Routine RunnerProjectile::DestroyNextFrame() {
    co_await engine::wait::nextFrame();
    engine::destroy(gameObject());
}
