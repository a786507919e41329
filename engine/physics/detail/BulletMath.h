#pragma once
// Conversions between our maths types and Bullet's. Bullet's types are only declared here; the
// including .cpp files include Bullet's headers themselves.
#include "engine/physics/detail/Pose.h"

class btVector3;
class btQuaternion;
class btTransform;

namespace engine::detail {

btVector3 toBullet(const glm::vec3& v);
btQuaternion toBullet(const glm::quat& q);
btTransform toBullet(const Pose& pose);
glm::vec3 fromBullet(const btVector3& v);
glm::quat fromBullet(const btQuaternion& q);
Pose fromBullet(const btTransform& transform);
// An unrotated transform at the position.
btTransform atPosition(const glm::vec3& position);

// Bullet's damping for the layer's drag, under which velocity shrinks by drag × step each step.
float dampingFor(float drag, float stepSeconds);

} // namespace engine::detail
