#pragma once
#include "engine/tween/TweenCore.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {
class Rng;
class Transform;
} // namespace engine

namespace engine::detail {

enum class OffsetChannel { LocalPosition, LocalScale, LocalRotation };

// Punches and shakes: the transform leaves its start value through a chain of offsets placed at
// equal steps of the eased progress and comes back to it exactly; the first and last keys are zero.
class OffsetTweener final : public TweenCore {
public:
    OffsetTweener(Transform& transform, OffsetChannel channel, std::vector<glm::vec3> keys, bool smooth,
                  bool snapping)
        : transform_(transform), channel_(channel), keys_(std::move(keys)), smooth_(smooth), snapping_(snapping) {}

protected:
    bool startup() override;
    void render(double loopTime, int loop) override;

private:
    glm::vec3 offsetAt(float progress) const;

    Transform& transform_;
    OffsetChannel channel_;
    std::vector<glm::vec3> keys_;
    bool smooth_;
    bool snapping_;
    glm::vec3 startValue_{0.0f};
    glm::quat startRotation_{1, 0, 0, 0};
};

// Vibrato is swings per second (at least one swing). Elasticity 0..1: how far each swing back goes
// past the start, relative to the swing out; every swing is smaller than the one before.
std::vector<glm::vec3> punchKeys(const glm::vec3& strength, float duration, int vibrato, float elasticity);

// Random offsets within ±strength per axis (axes with zero strength stay still). Randomness in
// degrees (0..180) is how far each swing turns away from straight back; fading out shrinks the swings
// steadily to nothing.
std::vector<glm::vec3> shakeKeys(const glm::vec3& strength, float duration, int vibrato, float randomness,
                                 bool fadeOut, Rng& random);

} // namespace engine::detail
