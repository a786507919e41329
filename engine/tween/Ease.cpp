/*
 * Turns clamped progress into eased progress through a switch over named curves, keeping no state
 * between calls. The power, circ, elastic and back families are written in their in form, and the
 * out and inOut templates derive the other two forms by mirroring. Bounce goes the other way, with
 * its out form written directly and its in form mirrored from it. EaseShape only affects the back
 * and elastic curves.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas joined end to end, each centred on its own t and lifted so that it meets its
// neighbours at 1. Since n equals d * d, the first arc reaches n / (d * d) = 1 at t = 1 / d. The
// second starts there at 0.25 + 0.75 = 1 and dips to 0.75 in its middle. Changing n or d alone
// would break the joins.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Mirrors an in-curve into out and in-out forms.
template <class In> float out(In in, float t) { return 1.0f - in(1.0f - t); }
// Each half runs the whole in-curve at half height, the second one mirrored. With a square
// in-curve, t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. The halves
// meet at 0.5 because in(1) is 1.
template <class In> float inOut(In in, float t) {
    return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

float power(float t, int exponent) { return std::pow(t, static_cast<float>(exponent)); }

struct Elastic {
    float amplitude;
    float period;
    // The in-curve; 1 at t = 1 only in the limit, so the ends are pinned exactly.
    float operator()(float t) const {
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        // An amplitude below 1 would put 1 / a outside the domain of asin and give NaN.
        const float a = std::max(1.0f, amplitude);
        // The phase shift that makes the sine -1 / a at t = 1, so the curve arrives at 1 whatever
        // the amplitude. With a = 1 it is a quarter of the period.
        const float s = period / (2.0f * kPi) * std::asin(1.0f / a);
        return -(a * std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * 2.0f * kPi / period));
    }
};

// The bare formula gives 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
float inExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
float inCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float inSine(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }

} // namespace

float evaluateEase(Ease ease, float t, const EaseShape& shape) {
    t = std::clamp(t, 0.0f, 1.0f);
    const auto inPower = [](int exponent) { return [exponent](float x) { return power(x, exponent); }; };
    // Dips below 0 while x < s / (s + 1), which is about 0.63 for the default overshoot, and still
    // ends at (s + 1) - s = 1.
    const auto inBack = [s = shape.overshoot](float x) { return x * x * ((s + 1.0f) * x - s); };
    // In-out back uses a wider overshoot, as the standard curve does.
    const auto inBackWide = [s = shape.overshoot * 1.525f](float x) { return x * x * ((s + 1.0f) * x - s); };
    const auto inBounce = [](float x) { return 1.0f - outBounce(1.0f - x); };
    // A zero or negative period selects the standard one, which also keeps Elastic from dividing
    // by zero.
    const float period = shape.period > 0.0f ? shape.period : 0.3f;
    const float inOutPeriod = shape.period > 0.0f ? shape.period : 0.45f;
    // In-out curves run each half on doubled time; the standard in-out period is measured on it.
    const Elastic inOutElastic{shape.amplitude, inOutPeriod};

    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return inSine(t);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return inPower(2)(t);
    case Ease::OutQuad: return out(inPower(2), t);
    case Ease::InOutQuad: return inOut(inPower(2), t);
    case Ease::InCubic: return inPower(3)(t);
    case Ease::OutCubic: return out(inPower(3), t);
    case Ease::InOutCubic: return inOut(inPower(3), t);
    case Ease::InQuart: return inPower(4)(t);
    case Ease::OutQuart: return out(inPower(4), t);
    case Ease::InOutQuart: return inOut(inPower(4), t);
    case Ease::InQuint: return inPower(5)(t);
    case Ease::OutQuint: return out(inPower(5), t);
    case Ease::InOutQuint: return inOut(inPower(5), t);
    case Ease::InExpo: return inExpo(t);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo: return t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : inOut(inExpo, t);
    case Ease::InCirc: return inCirc(t);
    case Ease::OutCirc: return out(inCirc, t);
    case Ease::InOutCirc: return inOut(inCirc, t);
    case Ease::InElastic: return Elastic{shape.amplitude, period}(t);
    case Ease::OutElastic: return out(Elastic{shape.amplitude, period}, t);
    case Ease::InOutElastic: return inOut(inOutElastic, t);
    case Ease::InBack: return inBack(t);
    case Ease::OutBack: return out(inBack, t);
    case Ease::InOutBack: return inOut(inBackWide, t);
    case Ease::InBounce: return inBounce(t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return inOut(inBounce, t);
    }
    // Reached only by a value outside the enumerators, which then behaves as linear.
    return t;
}

} // namespace engine
