/*
 * Declares the tweener that turns a transform in local or world space. It keeps its start and end
 * both as quaternions and as Euler angles, because the two rotate modes interpolate different
 * ones.
 */
#pragma once
#include "engine/tween/TweenCore.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

namespace engine::detail {

// Turns a transform to Euler angles (degrees), the short way or through the angles themselves.
class RotationTweener final : public TweenCore {
public:
    RotationTweener(Transform& transform, bool local, const glm::vec3& endDegrees, RotateMode mode)
        : transform_(transform), local_(local), endDegrees_(endDegrees), mode_(mode) {}

protected:
    bool startup() override;
    void render(double loopTime, int loop) override;
    double changeMagnitude() const override;

private:
    glm::quat current() const;
    void apply(const glm::quat& rotation);

    // Held by reference, so the transform must outlive every call that reads or applies a
    // rotation.
    Transform& transform_;
    bool local_;
    glm::vec3 endDegrees_;
    RotateMode mode_;
    glm::quat startRotation_{1, 0, 0, 0};
    glm::quat endRotation_{1, 0, 0, 0};
    glm::vec3 startAngles_{0.0f};
    // End minus start without wrapping, so it can exceed 360 degrees.
    glm::vec3 changeAngles_{0.0f};
};

} // namespace engine::detail
