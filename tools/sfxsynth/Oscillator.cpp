#include "tools/sfxsynth/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxsynth {
namespace {

double wrap(double phase) { return phase - std::floor(phase); }

// Band-limited step correction (polynomial BLEP): softens the jumps of square and saw waves,
// which would otherwise alias into a harsh metallic fizz at high pitches.
double stepCorrection(double phase, double phaseStep) {
    if (phaseStep <= 0.0) return 0.0;
    if (phase < phaseStep) {
        const double t = phase / phaseStep;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - phaseStep) {
        const double t = (phase - 1.0) / phaseStep;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

Oscillator::Oscillator(Wave wave, std::uint32_t seed, double duty)
    : wave_(wave), duty_(std::clamp(duty, 0.01, 0.99)), noise_(seed) {}

double Oscillator::next(double frequency, double phaseOffset) {
    if (wave_ == Wave::Noise) return nextNoise(frequency);
    const double phaseStep = std::clamp(frequency / sampleRate, 0.0, 0.5);
    const double value = shape(wrap(phase_ + phaseOffset), phaseStep);
    phase_ = wrap(phase_ + phaseStep);
    return value;
}

double Oscillator::shape(double phase, double phaseStep) const {
    switch (wave_) {
    case Wave::Sine: return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Triangle:
        // Starts at zero and rising, like the sine, so layered waves line up.
        if (phase < 0.25) return 4.0 * phase;
        if (phase < 0.75) return 2.0 - 4.0 * phase;
        return 4.0 * phase - 4.0;
    case Wave::Saw: return 2.0 * phase - 1.0 - stepCorrection(phase, phaseStep);
    case Wave::Square: {
        const double naive = phase < duty_ ? 1.0 : -1.0;
        // Centre the pulse so a duty other than one half has no DC offset.
        const double dcOffset = 2.0 * duty_ - 1.0;
        return naive - dcOffset + stepCorrection(phase, phaseStep) - stepCorrection(wrap(phase - duty_), phaseStep);
    }
    case Wave::Noise: break;
    }
    return 0.0;
}

double Oscillator::nextNoise(double frequency) {
    if (frequency <= 0.0 || frequency >= sampleRate) return noise_.next();
    // Sample-and-hold at `frequency` gives a grainy, pitched noise (crunch, rumble).
    const double advanced = phase_ + frequency / sampleRate;
    if (!holding_ || advanced >= 1.0) heldNoise_ = noise_.next();
    holding_ = true;
    phase_ = wrap(advanced);
    return heldNoise_;
}

} // namespace sfxsynth
