#include "LevelEnd/Sniper/SniperAim.h"

#include <algorithm>
#include <cmath>

namespace {
// Eases `from` the fraction `t` (at most 1) of the way to `target`, by no more than `t` degrees.
float aimStepTowards(float from, float target, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float goal = from + (target - from) * t;
    return from + std::clamp(goal - from, -t, t);
}
} // namespace

void SniperAim::Reset(float restingYaw) {
    yaw_ = targetYaw_ = restingYaw;
    pitch_ = targetPitch_ = kRestingPitch;
}

void SniperAim::Drag(glm::vec2 movement, int screenWidth, float speed, float dt) {
    const float width = static_cast<float>(std::max(1, screenWidth));
    targetYaw_ = std::clamp(targetYaw_ + movement.x / width * 0.55f * 80.0f, -kLimit, kLimit);
    yaw_ = aimStepTowards(yaw_, targetYaw_, std::abs(movement.x) * speed * dt);
    targetPitch_ = std::clamp(targetPitch_ + movement.y / width * 0.55f * 70.0f, -kLimit, kLimit);
    pitch_ = aimStepTowards(pitch_, targetPitch_, std::abs(movement.y) * speed * dt);
}
