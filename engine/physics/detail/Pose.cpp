/*
 * Converts between a Transform and a plain Pose in world space, and compares and blends poses.
 */
#include "engine/physics/detail/Pose.h"

#include "engine/core/Transform.h"

namespace engine::detail {

bool Pose::nearlyEquals(const Pose& other, float tolerance) const {
    if (glm::any(glm::greaterThan(glm::abs(position - other.position), glm::vec3(tolerance)))) return false;
    // q and -q are the same rotation, hence abs. The dot product is the cosine of half the angle
    // between them, so a tolerance of 1e-5 accepts about 0.009 radians.
    return std::abs(glm::dot(rotation, other.rotation)) >= 1.0f - tolerance;
}

Pose worldPose(const Transform& transform) { return {transform.position(), transform.rotation()}; }

void setWorldPose(Transform& transform, const Pose& pose) {
    const Transform* parent = transform.parent();
    if (!parent) {
        transform.setLocalPositionAndRotation(pose.position, pose.rotation);
        return;
    }
    // Local values are relative to the parent, so its transform is undone first.
    transform.setLocalPositionAndRotation(parent->inverseTransformPoint(pose.position),
                                          glm::inverse(parent->rotation()) * pose.rotation);
}

Pose blend(const Pose& from, const Pose& to, float t) {
    // Returning the ends as they are clamps t and avoids rounding there.
    if (t >= 1.0f) return to;
    if (t <= 0.0f) return from;
    return {from.position + (to.position - from.position) * t, math::lerp(from.rotation, to.rotation, t)};
}

} // namespace engine::detail
