/*
 * Samples a vector curve by finding the two keys around a time and blending between them.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {

glm::vec3 VectorCurve::evaluate(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time; the returns above guarantee a key on both sides. With
    // keys at 0 and 2, time 0.5 gives t = 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const VectorKey& key) { return t < key.time; });
    const auto previous = next - 1;
    const float span = next->time - previous->time;
    const float t = span > 0 ? (time - previous->time) / span : 1.0f;
    return previous->value + (next->value - previous->value) * t;
}

} // namespace engine
