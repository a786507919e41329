#pragma once
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace engine::detail {

// A rigid placement (no scale).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};

    // `local` expressed in this pose's frame, taken to world space.
    Pose operator*(const Pose& local) const { return {position + rotation * local.position, rotation * local.rotation}; }
    Pose inverse() const {
        const glm::quat inverted = glm::inverse(rotation);
        return {inverted * -position, inverted};
    }
    bool nearlyEquals(const Pose& other, float tolerance = 1e-5f) const;
};

Pose worldPose(const Transform& transform);
// Writes a world pose with one change notification (setPosition then setRotation would send two).
void setWorldPose(Transform& transform, const Pose& pose);
Pose blend(const Pose& from, const Pose& to, float t);

} // namespace engine::detail
