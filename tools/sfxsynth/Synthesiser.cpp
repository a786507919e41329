/*
 * Renders a Recipe to float samples. lengthOf fixes the buffer size, each layer is added into that
 * buffer, and the whole mix is then filtered, saturated, echoed, faded and normalised in place.
 * The order matters: fading follows the echoes so that a cut tail is covered, and normalising
 * comes last so that no later step shifts the peak. Oscillators and filter chains carry state from
 * sample to sample, so they are created afresh for each pass and run strictly forwards.
 */
#include "tools/sfxsynth/Synthesiser.h"

#include "tools/sfxsynth/OnePoleFilter.h"
#include "tools/sfxsynth/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace sfxsynth {
namespace {

constexpr double fadeInSeconds = 0.001;
constexpr double fadeOutSeconds = 0.01;
// Echoes quieter than this (-60 dB) are not worth the file size.
constexpr double inaudibleLevel = 0.001;
constexpr int mostEchoes = 50;

// Cascaded one-pole stages sharing one (possibly swept) cutoff.
class FilterChain {
public:
    // Without a cutoff no stages are made and process returns its input unchanged, so callers need
    // not test whether a filter was asked for.
    FilterChain(FilterKind kind, const std::optional<Sweep>& cutoff, int order) : cutoff_(cutoff) {
        if (cutoff_) stages_.assign(static_cast<std::size_t>(std::max(order, 1)), OnePoleFilter(kind));
    }

    double process(double input, double progress) {
        if (!cutoff_) return input;
        const double hz = cutoff_->valueAt(progress);
        for (OnePoleFilter& stage : stages_) input = stage.process(input, hz);
        return input;
    }

private:
    std::optional<Sweep> cutoff_;
    std::vector<OnePoleFilter> stages_;
};

// Rounds to the nearest sample: 0.001 s is 44.1 samples and becomes 44.
int toSamples(double seconds) { return static_cast<int>(std::lround(seconds * sampleRate)); }

// A layer's own seed wins unless it is 0. Otherwise the index is mixed in so that noise layers of
// one recipe differ: recipe seed 1 gives 1000004 for layer 0 and 1000005 for layer 1. Unsigned
// arithmetic wraps, so large seeds are well defined.
std::uint32_t layerSeed(const Recipe& recipe, std::size_t index) {
    if (recipe.layers[index].seed != 0) return recipe.layers[index].seed;
    return recipe.seed * 1000003u + static_cast<std::uint32_t>(index) + 1u;
}

double peakOf(const std::vector<double>& samples) {
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

} // namespace

double Synthesiser::lengthOf(const Recipe& recipe) {
    double end = 0.0;
    for (const Layer& layer : recipe.layers) end = std::max(end, layer.end());
    if (recipe.delay.active()) {
        int echoes = 1;
        if (recipe.delay.feedback > 0.0 && recipe.delay.feedback < 1.0 && recipe.delay.mix > inaudibleLevel) {
            // Solves mix * feedback^n = inaudibleLevel for n. With mix and feedback both 0.5, n is
            // about 8.97, which rounds up to 9 and makes 10 echoes; the tenth is at about 0.00098.
            // The guard above keeps both logarithms negative and the divisor away from zero.
            const double more = std::log(inaudibleLevel / recipe.delay.mix) / std::log(recipe.delay.feedback);
            echoes = 1 + static_cast<int>(std::ceil(more));
        }
        end += recipe.delay.time * std::clamp(echoes, 1, mostEchoes);
    }
    return std::min(end, recipe.maximumLength);
}

std::vector<float> Synthesiser::render(const Recipe& recipe) {
    std::vector<double> mix(static_cast<std::size_t>(toSamples(lengthOf(recipe))), 0.0);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) addLayer(recipe.layers[i], layerSeed(recipe, i), mix);
    filterMix(recipe, mix);
    saturate(recipe.drive, mix);
    addEchoes(recipe.delay, mix);
    fadeEdges(mix);
    normalise(recipe.peakDb, mix);
    return {mix.begin(), mix.end()};
}

void Synthesiser::addLayer(const Layer& layer, std::uint32_t seed, std::vector<double>& mix) {
    if (layer.duration <= 0.0) return;
    Oscillator oscillator(layer.wave, seed, layer.duty);
    FilterChain lowpass(FilterKind::LowPass, layer.lowpass, layer.filterOrder);
    FilterChain highpass(FilterKind::HighPass, layer.highpass, layer.filterOrder);
    const bool modulated = layer.fmRatio > 0.0 && layer.wave != Wave::Noise;
    double modulatorPhase = 0.0;

    const int first = toSamples(layer.start);
    const int count = toSamples(layer.duration);
    for (int i = 0; i < count; ++i) {
        const std::size_t index = static_cast<std::size_t>(first + i);
        // A layer may run past maximumLength; what does not fit is dropped.
        if (index >= mix.size()) break;
        const double seconds = static_cast<double>(i) / sampleRate;
        const double progress = seconds / layer.duration;
        // After a glide shorter than the layer this exceeds 1, and Sweep clamps it, so the pitch
        // holds at its end value. A 0.05 s glide in a 0.2 s layer arrives after a quarter of it.
        const double glideProgress = layer.glide > 0.0 ? seconds / layer.glide : progress;
        const double frequency = layer.frequency.valueAt(glideProgress);

        double phaseOffset = 0.0;
        if (modulated) {
            // Phase modulation by a sine; the index is the peak deviation in radians.
            phaseOffset = layer.fmIndex.valueAt(progress) * std::sin(2.0 * std::numbers::pi * modulatorPhase) /
                          (2.0 * std::numbers::pi);
            modulatorPhase += frequency * layer.fmRatio / sampleRate;
            // Kept within one cycle so that precision does not fade as the phase grows.
            modulatorPhase -= std::floor(modulatorPhase);
        }
        double sample = oscillator.next(frequency, phaseOffset);
        sample = lowpass.process(sample, progress);
        sample = highpass.process(sample, progress);
        // The envelope is applied after the filters, so their ringing is also brought down to zero
        // at the layer's end.
        mix[index] += sample * layer.amplitude * layer.envelope.levelAt(seconds, layer.duration);
    }
}

void Synthesiser::filterMix(const Recipe& recipe, std::vector<double>& mix) {
    FilterChain lowpass(FilterKind::LowPass, recipe.lowpass, 1);
    FilterChain highpass(FilterKind::HighPass, recipe.highpass, 1);
    // At least 1, so a mix of one sample does not divide by zero.
    const double last = std::max<double>(static_cast<double>(mix.size()) - 1.0, 1.0);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double progress = static_cast<double>(i) / last;
        mix[i] = highpass.process(lowpass.process(mix[i], progress), progress);
    }
}

void Synthesiser::saturate(double drive, std::vector<double>& mix) {
    const double peak = peakOf(mix);
    if (drive <= 0.0 || peak <= 0.0) return;
    // Saturate relative to the peak so the amount of colour does not depend on the layer levels.
    const double gain = 1.0 + drive;
    // Brings the loudest sample to exactly 1. With drive 1 the gain is 2, and a sample at half the
    // peak becomes tanh(1) / tanh(2), about 0.79.
    const double rescale = 1.0 / std::tanh(gain);
    for (double& s : mix) s = std::tanh(gain * s / peak) * rescale;
}

void Synthesiser::addEchoes(const Delay& delay, std::vector<double>& mix) {
    if (!delay.active()) return;
    // A lag of 0 would make echo[i] read itself, so at least one sample is used.
    const std::size_t lag = static_cast<std::size_t>(std::max(toSamples(delay.time), 1));
    std::vector<double> echo(mix.size(), 0.0);
    // Reading echo at i - lag feeds earlier echoes back, so a single click of 1 returns as 1,
    // feedback, feedback squared and so on. The separate buffer keeps mix dry until the loop has
    // finished.
    for (std::size_t i = lag; i < mix.size(); ++i) echo[i] = mix[i - lag] + delay.feedback * echo[i - lag];
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += delay.mix * echo[i];
}

void Synthesiser::fadeEdges(std::vector<double>& mix) {
    // Layers already start and end silent; this catches filter ringing and cut echo tails.
    const std::size_t fadeIn = std::min(mix.size(), static_cast<std::size_t>(toSamples(fadeInSeconds)));
    // Limiting both fades to the mix size keeps the indices valid for very short sounds, where the
    // two fades overlap.
    const std::size_t fadeOut = std::min(mix.size(), static_cast<std::size_t>(toSamples(fadeOutSeconds)));
    for (std::size_t i = 0; i < fadeIn; ++i) mix[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) {
        const double remaining = static_cast<double>(i) / static_cast<double>(fadeOut);
        mix[mix.size() - 1 - i] *= remaining * remaining;
    }
}

void Synthesiser::normalise(double peakDb, std::vector<double>& mix) {
    const double peak = peakOf(mix);
    if (peak <= 1e-12) return; // silence stays silence rather than amplified rounding noise
    // Converts dBFS to a linear level: -1 dB is about 0.891, so a mix peaking at 0.5 is scaled by
    // about 1.78.
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& s : mix) s *= gain;
}

} // namespace sfxsynth
