#include "tools/sfxsynth/OnePoleFilter.h"

#include "tools/sfxsynth/Recipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxsynth {

double OnePoleFilter::process(double input, double cutoffHz) {
    const double cutoff = std::clamp(cutoffHz, 1.0, sampleRate * 0.49);
    const double coefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / sampleRate);
    lowPassed_ += coefficient * (input - lowPassed_);
    // The high pass is what the low pass removes.
    return kind_ == FilterKind::LowPass ? lowPassed_ : input - lowPassed_;
}

} // namespace sfxsynth
