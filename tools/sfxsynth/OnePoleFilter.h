#pragma once

namespace sfxsynth {

enum class FilterKind { LowPass, HighPass };

// The gentlest filter there is (6 dB per octave); cascade stages for a steeper slope.
// The cutoff is given per sample so it can sweep.
class OnePoleFilter {
public:
    explicit OnePoleFilter(FilterKind kind) : kind_(kind) {}

    double process(double input, double cutoffHz);

private:
    FilterKind kind_;
    double lowPassed_ = 0.0;
};

} // namespace sfxsynth
