/*
 * Builds the offset keys for punches and shakes and plays them back on one transform channel.
 * punchKeys and shakeKeys produce a chain that begins and ends at zero, with one key per swing
 * between. The tweener captures the channel's value in startup, and render then adds the
 * interpolated offset to that captured value, so startup has to run first. Offsets never build up
 * from frame to frame, because the transform's current value isn't read back while rendering.
 */
#include "engine/tween/OffsetTweener.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::detail {
namespace {

// Ten swings per second over 0.5 s give 5, and over 0.04 s round to 0 and are raised to 1. The
// minimum of one matters because the key builders divide by this count.
int swingCount(float duration, int vibrato) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(0, vibrato)) * duration)));
}

// A unit vector in the axes that carry strength; zero when none does.
glm::vec3 randomDirection(const glm::vec3& mask, Rng& random) {
    // Without this exit the loop below would never end, since every masked candidate would have
    // zero length.
    if (mask == glm::vec3(0.0f)) return glm::vec3(0.0f);
    // Draws points in a cube and keeps those inside the unit sphere, so directions towards the
    // corners aren't favoured. Very short candidates are dropped because normalising them would be
    // imprecise.
    for (;;) {
        const glm::vec3 candidate =
            glm::vec3(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)) * mask;
        const float length = glm::length(candidate);
        if (length > 1e-3f && length <= 1.0f) return candidate / length;
    }
}

// Turns `direction` by a random angle of at most `maxDegrees`, staying in the masked axes.
glm::vec3 turnRandomly(const glm::vec3& direction, float maxDegrees, const glm::vec3& mask, Rng& random) {
    if (maxDegrees <= 0.0f) return direction;
    // The cross product with a random vector gives a random axis at right angles to the direction.
    // It vanishes when the two are parallel or the direction is zero, and then the direction is
    // kept.
    const glm::vec3 axis = glm::cross(direction, randomDirection(glm::vec3(1.0f), random));
    if (glm::length(axis) < 1e-4f) return direction;
    const glm::vec3 turned =
        (math::angleAxis(random.range(-maxDegrees, maxDegrees), glm::normalize(axis)) * direction) * mask;
    // Masking shortens the turned vector, so it is made a unit again. With only x active, a turn
    // of 60 degrees from (-1, 0, 0) leaves x = -0.5, which becomes -1 again; a turn of 120 degrees
    // flips it to +1.
    const float length = glm::length(turned);
    return length < 1e-4f ? direction : turned / length;
}

} // namespace

std::vector<glm::vec3> punchKeys(const glm::vec3& strength, float duration, int vibrato, float elasticity) {
    const int swings = swingCount(duration, vibrato);
    const float back = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<glm::vec3> keys{glm::vec3(0.0f)};
    // Four swings at strength 1 and elasticity 0.5 give the keys 0, 1, -0.375, 0.5, -0.125, 0.
    for (int i = 0; i < swings; ++i) {
        const float amplitude = static_cast<float>(swings - i) / static_cast<float>(swings);
        keys.push_back(strength * amplitude * (i % 2 == 0 ? 1.0f : -back));
    }
    keys.emplace_back(0.0f);
    return keys;
}

std::vector<glm::vec3> shakeKeys(const glm::vec3& strength, float duration, int vibrato, float randomness,
                                 bool fadeOut, Rng& random) {
    const int swings = swingCount(duration, vibrato);
    const glm::vec3 mask(strength.x != 0 ? 1.0f : 0.0f, strength.y != 0 ? 1.0f : 0.0f, strength.z != 0 ? 1.0f : 0.0f);
    const float maxTurn = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<glm::vec3> keys{glm::vec3(0.0f)};
    glm::vec3 direction = randomDirection(mask, random);
    for (int i = 0; i < swings; ++i) {
        // Starting from the reversed direction makes successive swings tend to cross the start
        // value instead of wandering off to one side.
        if (i > 0) direction = turnRandomly(-direction, maxTurn, mask, random);
        const float amplitude = fadeOut ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
        keys.push_back(direction * strength * amplitude);
    }
    keys.emplace_back(0.0f);
    return keys;
}

bool OffsetTweener::startup() {
    switch (channel_) {
    case OffsetChannel::LocalPosition: startValue_ = transform_.localPosition(); break;
    case OffsetChannel::LocalScale: startValue_ = transform_.localScale(); break;
    case OffsetChannel::LocalRotation: startRotation_ = transform_.localRotation(); break;
    }
    return true;
}

glm::vec3 OffsetTweener::offsetAt(float progress) const {
    const int segments = static_cast<int>(keys_.size()) - 1;
    if (segments < 1) return glm::vec3(0.0f);
    // Six keys make five segments, so progress 0.5 gives at = 2.5, halfway between keys 2 and 3.
    // At progress 1 the index is held at 4 with a blend of 1, which lands on the last key without
    // reading past it. The clamp holds overshooting eases at the end keys.
    const float at = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(segments);
    const int index = std::min(static_cast<int>(at), segments - 1);
    float blend = at - static_cast<float>(index);
    // A punch eases in and out of each swing, like a spring; a shake jumps between its points.
    if (smooth_) blend = (1.0f - std::cos(blend * std::numbers::pi_v<float>)) / 2.0f;
    return glm::mix(keys_[static_cast<std::size_t>(index)], keys_[static_cast<std::size_t>(index) + 1], blend);
}

void OffsetTweener::render(double loopTime, int loop) {
    const glm::vec3 offset = offsetAt(progressAt(loopTime, loop));
    switch (channel_) {
    case OffsetChannel::LocalPosition: {
        const glm::vec3 position = startValue_ + offset;
        transform_.setLocalPosition(snapping_ ? glm::round(position) : position);
        break;
    }
    case OffsetChannel::LocalScale: transform_.setLocalScale(startValue_ + offset); break;
    case OffsetChannel::LocalRotation:
        // Multiplying on the right turns the transform about its own starting axes. Snapping
        // rounds the angles before they become a quaternion, whose components can't be rounded
        // meaningfully.
        transform_.setLocalRotation(startRotation_ * math::euler(snapping_ ? glm::round(offset) : offset));
        break;
    }
}

} // namespace engine::detail
