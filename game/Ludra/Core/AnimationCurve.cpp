/*
 * Builds two-key curves and evaluates key lists as piecewise cubics. Evaluation settles the empty,
 * NaN and out-of-range cases first, so the segment search after them has a key on each side.
 */
#include "Ludra/Core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Ludra::Core {

void CurveKey::describe(engine::Fields<CurveKey>& f) {
    f.field("time", &CurveKey::time);
    f.field("value", &CurveKey::value);
    f.field("inTangent", &CurveKey::inTangent);
    f.field("outTangent", &CurveKey::outTangent);
}

void AnimationCurve::describe(engine::Fields<AnimationCurve>& f) { f.field("keys", &AnimationCurve::keys); }

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return {{{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}}};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Two keys at the same time would divide by zero, so the slope falls back to 0.
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return {{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    // NaN fails every comparison, so without its own test it would pass both range checks and the
    // search would return end().
    if (std::isnan(time) || time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key strictly later than the time: with keys at 0, 1 and 2, a time of 1 picks
    // the segment from 1 to 2.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float at, const CurveKey& key) { return at < key.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Hermite basis; the tangents are slopes per unit of time, so they scale with the segment.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // For EaseInOut(0, 0, 1, 1) only h01 contributes: t = 0.25 gives 0.15625 and t = 0.5 gives
    // 0.5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace Ludra::Core
