#pragma once
#include "tools/sfxsynth/NoiseSource.h"
#include "tools/sfxsynth/Recipe.h"

namespace sfxsynth {

// One voice of a layer. The phase is kept across frequency changes so sweeps stay continuous.
class Oscillator {
public:
    Oscillator(Wave wave, std::uint32_t seed, double duty = 0.5);

    // The next sample at `frequency` Hz; `phaseOffset` (in cycles) is how FM bends the wave.
    double next(double frequency, double phaseOffset = 0.0);

private:
    double shape(double phase, double phaseStep) const;
    double nextNoise(double frequency);

    Wave wave_;
    double duty_;
    double phase_ = 0.0;
    NoiseSource noise_;
    double heldNoise_ = 0.0;
    bool holding_ = false;
};

} // namespace sfxsynth
