/*
 * Rotates a transform either by interpolating Euler angles or by slerping between two quaternions,
 * as the mode selects. startup derives both representations from the rotation at that moment, and
 * render and changeMagnitude read them, so they depend on it having run.
 */
#include "engine/tween/RotationTweener.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::detail {

glm::quat RotationTweener::current() const { return local_ ? transform_.localRotation() : transform_.rotation(); }

void RotationTweener::apply(const glm::quat& rotation) {
    if (local_)
        transform_.setLocalRotation(rotation);
    else
        transform_.setRotation(rotation);
}

bool RotationTweener::startup() {
    startRotation_ = current();
    startAngles_ = math::eulerAngles(startRotation_);
    const glm::vec3 endAngles = options.relative ? startAngles_ + endDegrees_ : endDegrees_;
    changeAngles_ = endAngles - startAngles_;
    endRotation_ = math::euler(endAngles);
    return true;
}

void RotationTweener::render(double loopTime, int loop) {
    const float progress = progressAt(loopTime, loop);
    const int cycle = cycleOf(loop);
    if (mode_ == RotateMode::FastBeyond360) {
        // Working on angles keeps full turns: a change of 360 degrees spins once, while as
        // quaternions both ends would be the same rotation. At cycle 2 and progress 0.5 the change
        // is applied 2.5 times.
        apply(math::euler(startAngles_ + changeAngles_ * (progress + static_cast<float>(cycle))));
        return;
    }
    if (cycle == 0) {
        apply(math::slerpUnclamped(startRotation_, endRotation_, progress));
        return;
    }
    // Incremental loops repeat the same turn on top of where the previous loop ended.
    const glm::quat step = endRotation_ * glm::inverse(startRotation_);
    glm::quat from = startRotation_;
    // Normalising on each step keeps rounding errors from growing with the number of cycles.
    for (int i = 0; i < cycle; ++i) from = glm::normalize(step * from);
    apply(math::slerpUnclamped(from, glm::normalize(step * from), progress));
}

double RotationTweener::changeMagnitude() const {
    if (mode_ == RotateMode::FastBeyond360) return glm::length(changeAngles_);
    return math::angle(startRotation_, endRotation_);
}

} // namespace engine::detail
