/*
 * Flies a shell forward in physics steps until its lifetime ends or it meets the boat's layer.
 * Start launches the lifetime timer and makes the first move; each later step moves again until
 * `complete` is set. A hit announces the damage, plays the feedback and starts the burst, which
 * removes the shell ahead of the timer.
 */
#include "Project/Course/RunnerEnemyProjectile.h"

#include "Quirn/Feedback/SFXManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Time.h"

ENGINE_COMPONENT(RunnerEnemyProjectile, "RunnerEnemyProjectile");

namespace {
constexpr int kBoatLayer = 8;
}

void RunnerEnemyProjectile::describe(engine::Fields<RunnerEnemyProjectile>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("lifetime", &RunnerEnemyProjectile::lifetime, engine::Range::atLeast(0));
    f.field("damage", &RunnerEnemyProjectile::damage);
    f.field("speed", &RunnerEnemyProjectile::speed);
    f.field("model", &RunnerEnemyProjectile::model);
}

void RunnerEnemyProjectile::onStart() {
    startRoutine(DestroyAfterLifetime());
    // Moves at once instead of waiting for the next physics step.
    Move(engine::Time::fixedDeltaTime());
}

void RunnerEnemyProjectile::onPhysicsStep() {
    if (!complete) Move(engine::Time::fixedDeltaTime());
}

void RunnerEnemyProjectile::Move(float seconds) {
    // At speed 20 and a step of 0.02 seconds this is 0.4 units along the shell's own forward.
    transform().setPosition(transform().position() + transform().forward() * (speed * seconds));
}

engine::Routine RunnerEnemyProjectile::DestroyAfterLifetime() {
    co_await engine::wait::seconds(lifetime);
    // Removes a shell that met nothing, so misses do not pile up.
    engine::destroy(gameObject());
}

void RunnerEnemyProjectile::OnEnter(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter(other);
    // The base has already handled the contact; on other layers the shell announces no damage and
    // does not burst.
    if (other.layer() != kBoatLayer) return;
    // Stops the movement, so the burst appears at the point of impact.
    complete = true;
    AnnounceGateMoney(damage);
    hitEvent.raise(damage);
    PlayHitFeedback();
    startRoutine(Explode());
}

void RunnerEnemyProjectile::PlayHitFeedback() {
    engine::GameObject* holder = engine::GameObject::findWithTag("SFXManager");
    auto* sfx = holder ? holder->getComponent<Quirn::Common::SFXManager>() : nullptr;
    if (!sfx) return;
    sfx->ExplosionSfx(); // shakes the camera too
    sfx->VibrateHeavy();
}

// The burst shows where the shell was; the shell itself goes two frames later.
engine::Routine RunnerEnemyProjectile::Explode() {
    if (model) model->setActive(false);
    // Created inactive and switched on once it is in place; it has no parent, so it outlives the
    // shell.
    if (onEnterEffect)
        engine::instantiate(onEnterEffect->gameObject(), transform().position(), engine::math::identity(), nullptr,
                            {.active = false})
            .setActive(true);
    for (int frame = 0; frame < 2; ++frame) co_await engine::wait::nextFrame();
    engine::destroy(gameObject());
}
