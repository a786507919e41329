#pragma once
// Plain records describing one sound effect: layers of shaped oscillators mixed, then effects.
#include "tools/sfxsynth/Envelope.h"
#include "tools/sfxsynth/Sweep.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sfxsynth {

inline constexpr int sampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Layer {
    Wave wave = Wave::Sine;
    // For noise this is how often a new random value is drawn; 0 means every sample (white noise).
    Sweep frequency = Sweep::constant(440.0);
    double glide = 0.0;    // seconds the frequency sweep takes; 0 = the whole layer
    double start = 0.0;    // seconds into the sound
    double duration = 0.1; // seconds, release included
    double amplitude = 1.0;
    double duty = 0.5;     // square waves only
    Envelope envelope;
    double fmRatio = 0.0;  // modulator frequency / carrier frequency; 0 = no FM
    Sweep fmIndex = Sweep::constant(0.0);
    std::optional<Sweep> lowpass;  // cutoff in Hz, swept over the layer
    std::optional<Sweep> highpass;
    int filterOrder = 1;           // one-pole stages per filter: 2 gives a steeper slope
    std::uint32_t seed = 0;        // 0 = derived from the recipe's seed and the layer's index

    double end() const { return start + duration; }
};

struct Delay {
    double time = 0.0;     // seconds between echoes
    double feedback = 0.0; // 0..<1
    double mix = 0.0;      // echo level against the dry signal

    bool active() const { return time > 0.0 && mix > 0.0; }
};

struct Recipe {
    // Longest sound the mobile mix budget allows; echo tails are cut (with a fade) to fit.
    static constexpr double defaultMaximumLength = 1.5;

    std::string name;
    std::vector<Layer> layers;
    std::optional<Sweep> lowpass; // on the mix, swept over the whole sound
    std::optional<Sweep> highpass;
    Delay delay;
    double drive = 0.0;   // soft saturation on the mix; 0 = clean
    double peakDb = -1.0; // normalised peak, dBFS
    double maximumLength = defaultMaximumLength;
    std::uint32_t seed = 1;
};

} // namespace sfxsynth
