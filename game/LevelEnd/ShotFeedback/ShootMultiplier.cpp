/*
 * Makes a ring work for one shot only and hands over to the next ring. Pass filters the shot,
 * OnEnter marks the ring `complete`, and Hit spends the mark, powers up the projectile, waits,
 * calls the manager and destroys the ring. The manager refuses a new ring while the current one is
 * not `complete`, so the flag has to be set before that call. Path movement runs as a separate
 * routine.
 */
#include "LevelEnd/ShotFeedback/ShootMultiplier.h"

#include "LevelEnd/Projectiles/Projectile.h"
#include "LevelEnd/ShotFeedback/MultiplierPosition.h"
#include "LevelEnd/ShotFeedback/ShootMultiplierManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh3D.h"

#include <fmt/format.h>

ENGINE_COMPONENT(ShootMultiplier, "ShootMultiplier");

void ShootMultiplier::describe(engine::Fields<ShootMultiplier>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("multiplier", &ShootMultiplier::multiplier);
    f.field("model", &ShootMultiplier::model);
    f.field("hitSound", &ShootMultiplier::hitSound);
    f.field("pathPoints", &ShootMultiplier::pathPoints);
    f.method("StartPath", &ShootMultiplier::StartPath);
}

// A factor of 15 reads "x15.0".
std::string ShootMultiplier::Label(float factor) { return fmt::format("x{:.1f}", factor); }

void ShootMultiplier::SetMultiplier(float factor) {
    multiplier = factor;
    _label = Label(factor);
    if (!model) return;
    if (auto* text = model->getComponentInChildren<engine::TextMesh3D>(true)) text->setText(_label);
}

void ShootMultiplier::Pass(engine::GameObject& shot) {
    if (AcceptsLayer(shot.layer()) && !complete) OnEnter(shot);
}

void ShootMultiplier::OnEnter(engine::GameObject& other) {
    // Checked here as well as in Pass, because OnEnter can be called directly.
    if (complete) return;
    QuirnOnTrigger::OnEnter(other);
    // Set before anything else: a second shot in the same step finds the ring used.
    complete = true;
    startRoutine(Hit(other));
}

engine::Routine ShootMultiplier::Hit(engine::GameObject& other) {
    if (position) position->Shot();
    // Only the model is hidden: this object still has to wait and call the manager.
    if (model) model->setActive(false);
    if (onEnterEffect) onEnterEffect->play();
    if (hitSound) hitSound->play();
    // The shot is used only before the wait; it may no longer exist three seconds later.
    if (auto* projectile = other.getComponent<Projectile>()) projectile->PowerUp(multiplier);
    ringHitEvent.raise(multiplier, transform().position());
    co_await engine::wait::seconds(kNextRingSeconds);
    if (manager) manager->StartMultiplier();
    engine::destroy(gameObject());
}

void ShootMultiplier::StartPath() {
    if (pathPoints.empty()) return;
    transform().setPosition(pathPoints.front());
    startRoutine(FollowPath());
}

// Straight segments through the points and back, two seconds a point, sampled ten times a segment.
engine::Routine ShootMultiplier::FollowPath() {
    // Three points take 6 seconds over two segments, so 3 seconds each and a move every 0.3
    // seconds. A single point gives 0, and the ring stays where StartPath put it.
    const float segmentSeconds =
        pathPoints.size() < 2 ? 0.0f : static_cast<float>(pathPoints.size()) * 2.0f / static_cast<float>(pathPoints.size() - 1);
    if (segmentSeconds <= 0.0f) co_return;
    for (bool forward = true;; forward = !forward) {
        for (std::size_t i = 0; i + 1 < pathPoints.size(); ++i) {
            // Going back over three points, i = 0 runs from 2 to 1 and i = 1 from 1 to 0. Since i
            // stops at size - 2, `a` is at least 1 and `b` cannot wrap below zero.
            const std::size_t a = forward ? i : pathPoints.size() - 1 - i;
            const std::size_t b = forward ? a + 1 : a - 1;
            // Starts at 1 because the ring already stands at the segment's start; the last sample
            // gives t = 1 and lands on the end point.
            for (int sample = 1; sample <= kPathSamples; ++sample) {
                co_await engine::wait::seconds(segmentSeconds / kPathSamples);
                const float t = static_cast<float>(sample) / kPathSamples;
                transform().setPosition(glm::mix(pathPoints[a], pathPoints[b], t));
            }
        }
    }
}
