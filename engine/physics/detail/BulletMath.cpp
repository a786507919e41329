/*
 * Copies vectors, rotations and poses between the two maths libraries, and works out Bullet's
 * damping from a drag.
 */
#include "engine/physics/detail/BulletMath.h"

#include <cmath>

#include <LinearMath/btTransform.h>

namespace engine::detail {

btVector3 toBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion toBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
btTransform toBullet(const Pose& pose) { return btTransform(toBullet(pose.rotation), toBullet(pose.position)); }
glm::vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// glm's constructor takes w first, while Bullet's takes it last.
glm::quat fromBullet(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
Pose fromBullet(const btTransform& transform) { return {fromBullet(transform.getOrigin()), fromBullet(transform.getRotation())}; }

btTransform atPosition(const glm::vec3& position) { return btTransform(btQuaternion::getIdentity(), toBullet(position)); }

float dampingFor(float drag, float stepSeconds) {
    if (drag <= 0) return 0;
    // Bullet multiplies velocity by (1 - damping)^step, and the root cancels that power: drag 1 at
    // 0.02 s gives about 0.636, so each step keeps 0.98.
    return 1.0f - std::pow(1.0f - drag * stepSeconds, 1.0f / stepSeconds);
}

} // namespace engine::detail
