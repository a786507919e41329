/*
 * Renders small recipes built in code and measures the samples, rather than comparing them with
 * stored audio. Helpers build layers and recipes; others reduce the result to a zero-crossing rate
 * or a peak, which stand for pitch, brightness and loudness. The tests cover pitch and sweeps,
 * filters, repeatability, normalisation, clean edges and total length. The envelope is also tested
 * directly, without rendering.
 */
#include "tools/sfxsynth/Synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sfxsynth {
namespace {

// A layer at full level with 5 ms fades at both ends, so the envelope barely affects pitch
// measurements. Fields not set here keep their defaults.
Layer tone(Wave wave, Sweep frequency, double duration) {
    Layer layer;
    layer.wave = wave;
    layer.frequency = frequency;
    layer.duration = duration;
    layer.envelope = {0.005, 0.0, 1.0, 0.005};
    return layer;
}

Recipe recipeOf(std::vector<Layer> layers) {
    Recipe recipe;
    recipe.name = "test";
    recipe.layers = std::move(layers);
    return recipe;
}

// Rising zero crossings per second between two times: the fundamental of a periodic wave.
double crossingRate(const std::vector<float>& samples, double fromSeconds, double toSeconds) {
    const auto first = static_cast<std::size_t>(fromSeconds * sampleRate);
    // The end is clamped to the samples there are, but the division below still uses the requested
    // time. A window that runs past the end would therefore give too low a rate.
    const auto last = std::min(samples.size(), static_cast<std::size_t>(toSeconds * sampleRate));
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        // Zero counts as positive, so a step from negative to zero is counted once and the
        // following step up is not. Silence counts as no crossing.
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
    }
    return crossings / (toSeconds - fromSeconds);
}

// Negative samples count by their size, and an empty vector gives 0.
float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Combines a filter sweep, frequency modulation, drive and an echo, so tests of general rules also
// run through these stages. The layers all start together and the longest lasts 0.4 seconds.
Recipe busyRecipe() {
    Layer noise = tone(Wave::Noise, Sweep::constant(0.0), 0.3);
    noise.lowpass = Sweep{4000.0, 300.0, true};
    Layer bell = tone(Wave::Sine, Sweep{900.0, 300.0, true}, 0.4);
    bell.fmRatio = 1.4;
    bell.fmIndex = {3.0, 0.0, false};
    Recipe recipe = recipeOf({noise, bell, tone(Wave::Square, Sweep::constant(220.0), 0.2)});
    recipe.drive = 1.5;
    recipe.delay = {0.05, 0.4, 0.3};
    return recipe;
}

struct WaveCase {
    const char* name;
    Wave wave;
};

// Noise is left out of the cases because it has no pitch to measure.
class PitchOfEachWave : public ::testing::TestWithParam<WaveCase> {};

// A tolerance of 2 leaves room for a crossing lost at either end of the one-second window.
TEST_P(PitchOfEachWave, FourHundredFortyHertzCrossesZeroFourHundredFortyTimesASecond) {
    const std::vector<float> samples = Synthesiser::render(recipeOf({tone(GetParam().wave, Sweep::constant(440.0), 1.0)}));
    EXPECT_NEAR(crossingRate(samples, 0.0, 1.0), 440.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Waves, PitchOfEachWave,
                         ::testing::Values(WaveCase{"Sine", Wave::Sine}, WaveCase{"Square", Wave::Square},
                                           WaveCase{"Triangle", Wave::Triangle}, WaveCase{"Saw", Wave::Saw}),
                         [](const auto& info) { return std::string(info.param.name); });

// A square wave rises once per cycle whatever its duty, so a quarter-width pulse must still give
// 440 crossings.
TEST(Synthesiser, SquareWithANarrowPulseKeepsItsPitch) {
    Layer pulse = tone(Wave::Square, Sweep::constant(440.0), 1.0);
    pulse.duty = 0.25;
    EXPECT_NEAR(crossingRate(Synthesiser::render(recipeOf({pulse})), 0.0, 1.0), 440.0, 2.0);
}

TEST(Synthesiser, PitchSweepsMoveTheWayTheyAreWritten) {
    struct Case {
        Sweep frequency;
        // With 0 the sweep takes the whole layer; otherwise it lasts this many seconds.
        double glide;
        double earlyHz, lateHz; // mean frequency over the first and the last tenth of a second
    };
    // For the rising exponential sweep, the mean over the first tenth is 200 * (10^0.1 - 1) / (0.1
    // * ln 10), about 225. The linear sweep falls from 2000 to 1820 in that time, a mean of 1910.
    const Case cases[] = {
        {{200.0, 2000.0, true}, 0.0, 225.0, 1786.0},
        {{2000.0, 200.0, true}, 0.0, 1786.0, 225.0},
        {{2000.0, 200.0, false}, 0.0, 1910.0, 290.0},
        // A short glide reaches its end early, then holds.
        {{1000.0, 250.0, true}, 0.1, 541.0, 250.0},
    };
    for (const Case& c : cases) {
        Layer layer = tone(Wave::Sine, c.frequency, 1.0);
        layer.glide = c.glide;
        const std::vector<float> samples = Synthesiser::render(recipeOf({layer}));
        // In a window of 0.1 seconds one crossing is worth 10 Hz, and 5% of the lowest expected
        // rate, 225, is 11.25. A tighter tolerance would fail on a single crossing.
        EXPECT_NEAR(crossingRate(samples, 0.0, 0.1), c.earlyHz, c.earlyHz * 0.05) << c.frequency.from << ">" << c.frequency.to;
        EXPECT_NEAR(crossingRate(samples, 0.9, 1.0), c.lateHz, c.lateHz * 0.05) << c.frequency.from << ">" << c.frequency.to;
    }
}

// The crossing rate serves as a measure of brightness. White noise rises through zero on about a
// quarter of its sample pairs, near 11025 a second, so a rate below 600 shows the low-pass at
// work.
TEST(Synthesiser, LowPassDarkensAndHighPassBrightensNoise) {
    Layer dark = tone(Wave::Noise, Sweep::constant(0.0), 0.5);
    dark.lowpass = Sweep::constant(300.0);
    dark.filterOrder = 2;
    Layer bright = tone(Wave::Noise, Sweep::constant(0.0), 0.5);
    bright.highpass = Sweep::constant(6000.0);

    const double darkRate = crossingRate(Synthesiser::render(recipeOf({dark})), 0.0, 0.5);
    const double brightRate = crossingRate(Synthesiser::render(recipeOf({bright})), 0.0, 0.5);
    EXPECT_LT(darkRate, 600.0);
    EXPECT_GT(brightRate, 6000.0);
}

TEST(Synthesiser, RendersTheSameSamplesEveryTimeAndTheSeedChangesTheNoise) {
    const Recipe recipe = busyRecipe();
    const std::vector<float> first = Synthesiser::render(recipe);
    Synthesiser::render(recipeOf({tone(Wave::Noise, Sweep::constant(0.0), 0.1)})); // no state carried between renders
    // The comparison is exact, float for float, so the noise must come entirely from the recipe's
    // seeds.
    EXPECT_EQ(Synthesiser::render(recipe), first);

    Recipe reseeded = recipe;
    reseeded.seed = recipe.seed + 1;
    EXPECT_NE(Synthesiser::render(reseeded), first);
}

TEST(Synthesiser, NormalisesThePeakWhateverTheLayerLevels) {
    struct Case {
        double amplitude;
        double peakDb;
    };
    const Case cases[] = {{0.01, -1.0}, {1.0, -1.0}, {25.0, -1.0}, {1.0, -6.0}, {3.0, 0.0}};
    for (const Case& c : cases) {
        Recipe recipe = busyRecipe();
        // The reference is needed: a copy would leave the recipe's own layers at their old level.
        for (Layer& layer : recipe.layers) layer.amplitude = c.amplitude;
        recipe.peakDb = c.peakDb;
        // The target is 10^(dB/20): 0 dB gives 1.0 and -6 dB about 0.501. It must hold for
        // amplitudes from 0.01 to 25, even though the recipe also applies drive.
        EXPECT_NEAR(peakOf(Synthesiser::render(recipe)), std::pow(10.0, c.peakDb / 20.0), 1e-4)
            << "amplitude " << c.amplitude << ", peak " << c.peakDb << " dB";
    }
}

// Scaling to a peak cannot work when the peak is zero. A division by it would give NaN, which does
// not equal 0 and would fail the last check. The length stays 0.1 * 44100 = 4410 samples.
TEST(Synthesiser, SilentRecipeStaysSilent) {
    Layer mute = tone(Wave::Sine, Sweep::constant(440.0), 0.1);
    mute.amplitude = 0.0;
    const std::vector<float> samples = Synthesiser::render(recipeOf({mute}));
    ASSERT_EQ(samples.size(), 4410u);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; }));
}

TEST(Synthesiser, StartsAndEndsAtSilenceEvenWhenALayerOrEchoIsCutShort) {
    Layer loud = tone(Wave::Square, Sweep::constant(300.0), 2.0); // runs past the length cap
    loud.envelope = {0.0, 0.0, 1.0, 0.0};                          // asks for instant on and off
    Recipe cut = recipeOf({loud});
    cut.maximumLength = 0.5;
    Recipe echoing = busyRecipe();
    // At a feedback of 0.9 an echo takes about 66 repeats of 0.2 seconds, some 13 seconds, to fade
    // by 60 dB, so it rings on long after the layers end.
    echoing.delay = {0.2, 0.9, 1.0};

    for (const Recipe& recipe : {cut, echoing, busyRecipe()}) {
        const std::vector<float> samples = Synthesiser::render(recipe);
        // Guards the indexing from both ends below, which would otherwise run outside a very short
        // result.
        ASSERT_GT(samples.size(), 100u);
        EXPECT_EQ(samples.front(), 0.0f);
        EXPECT_NEAR(samples.back(), 0.0f, 1e-6f);
        // The first and last few samples stay well under the peak: no step a speaker would click on.
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_LT(std::abs(samples[i]), 0.1f) << "sample " << i;
            EXPECT_LT(std::abs(samples[samples.size() - 1 - i]), 0.1f) << "sample from the end " << i;
        }
    }
}

TEST(Synthesiser, LengthCoversTheLastLayerAndTheEchoTailUpToTheCap) {
    Layer late = tone(Wave::Sine, Sweep::constant(440.0), 0.2);
    late.start = 0.3;
    Recipe plain = recipeOf({tone(Wave::Sine, Sweep::constant(440.0), 0.1), late});
    // The late layer ends last: 0.3 + 0.2 = 0.5 seconds, or 22050 samples.
    EXPECT_DOUBLE_EQ(Synthesiser::lengthOf(plain), 0.5);
    EXPECT_EQ(Synthesiser::render(plain).size(), 22050u);

    Recipe echoed = plain;
    echoed.delay = {0.1, 0.0, 0.5}; // one echo
    EXPECT_DOUBLE_EQ(Synthesiser::lengthOf(echoed), 0.6);

    // The 8th echo is still at about 0.00195, above the 0.001 that -60 dB means. Nine echoes of
    // 0.1 seconds after the 0.5 seconds of layers give 1.4.
    echoed.delay = {0.1, 0.5, 0.25}; // the 9th echo, 0.25 * 0.5^8, is the first under -60 dB
    EXPECT_NEAR(Synthesiser::lengthOf(echoed), 1.4, 1e-9);
    echoed.maximumLength = 0.8;
    EXPECT_DOUBLE_EQ(Synthesiser::lengthOf(echoed), 0.8);
}

// Walks each envelope sample by sample and records its largest step. With a limit of 0.05, a climb
// to full level needs more than 20 samples, about 0.45 ms, so even an attack or release of 0 has
// to be spread out.
TEST(Envelope, StartsAndEndsAtZeroAndNeverJumps) {
    struct Case {
        const char* name;
        Envelope envelope;
        double duration;
    };
    const Case cases[] = {
        {"typical", {0.002, 0.05, 0.3, 0.05}, 0.2},
        {"instant attack and release", {0.0, 0.0, 1.0, 0.0}, 0.1},
        {"release longer than the layer", {0.01, 0.01, 0.5, 1.0}, 0.05},
        {"attack longer than the layer", {0.5, 0.1, 0.5, 0.01}, 0.1},
        {"pluck with no sustain", {0.001, 0.02, 0.0, 0.01}, 0.5},
    };
    const double sampleStep = 1.0 / sampleRate;
    for (const Case& c : cases) {
        EXPECT_EQ(c.envelope.levelAt(0.0, c.duration), 0.0) << c.name;
        EXPECT_EQ(c.envelope.levelAt(c.duration, c.duration), 0.0) << c.name;
        double previous = 0.0;
        double largestStep = 0.0;
        double highest = 0.0;
        for (double t = sampleStep; t < c.duration; t += sampleStep) {
            const double level = c.envelope.levelAt(t, c.duration);
            largestStep = std::max(largestStep, std::abs(level - previous));
            highest = std::max(highest, level);
            previous = level;
        }
        // The loop stops before the end, where the level is zero, so the last level is itself the
        // size of the final drop.
        largestStep = std::max(largestStep, previous); // the drop to the final zero
        EXPECT_LT(largestStep, 0.05) << c.name;
        EXPECT_LE(highest, 1.0) << c.name;
        // Without this an envelope that stayed at zero would pass, for example when the attack or
        // release is longer than the layer.
        EXPECT_GT(highest, 0.0) << c.name;
    }
}

// The attack is linear, so half of its 0.01 seconds gives 0.5. The decay is over at 0.03, which
// puts 0.2 in the sustain; the release starts at 0.5 - 0.05 = 0.45, so the level at 0.47 is
// already falling.
TEST(Envelope, ReachesFullLevelAfterTheAttackThenHoldsTheSustain) {
    const Envelope envelope{0.01, 0.02, 0.4, 0.05};
    EXPECT_NEAR(envelope.levelAt(0.005, 0.5), 0.5, 1e-9);
    EXPECT_NEAR(envelope.levelAt(0.01, 0.5), 1.0, 1e-9);
    EXPECT_NEAR(envelope.levelAt(0.2, 0.5), 0.4, 1e-9);
    EXPECT_LT(envelope.levelAt(0.47, 0.5), 0.4);
}

} // namespace
} // namespace sfxsynth
