/*
 * Feeds recipe text to the parser and checks the recipes or error messages that come back. A
 * successful parse is checked field by field, including defaults and notes expanded into layers,
 * while the error tests pin message text and line numbers. Note names are also tested on their
 * own, since both the frequency and notes options accept them. Nothing is rendered here, and the
 * tests share no state.
 */
#include "tools/sfxsynth/RecipeParser.h"

#include <gtest/gtest.h>

namespace sfxsynth {
namespace {

// One text uses nearly every option, so a value stored in the wrong field shows up as a mismatch.
// It also holds a comment line, a trailing comment and blank lines, which must not produce errors.
TEST(RecipeParser, ReadsSoundsLayersSweepsAndEffects) {
    const ParseResult result = RecipeParser::parse(R"(
# a comment line
sound zap_2 seed=7 peak=-3 drive=0.5 delay=0.1,0.3,0.2 lowpass=8000>500 length=1.2   # trailing comment
layer square freq=A4>880 curve=lin glide=0.05 at=0.1 dur=0.3 amp=0.5 duty=0.25 env=0.01,0.02,0.5,0.1
layer sine freq=300 fm=1.5 index=4>0 highpass=100 order=2 seed=99

sound thud
layer noise lowpass=700
)");

    // The streamed message is evaluated only when the check fails. That matters because front() on
    // an empty error list is undefined.
    ASSERT_TRUE(result.ok()) << result.errors.front();
    ASSERT_EQ(result.recipes.size(), 2u);
    const Recipe& zap = result.recipes[0];
    EXPECT_EQ(zap.name, "zap_2");
    EXPECT_EQ(zap.seed, 7u);
    EXPECT_DOUBLE_EQ(zap.peakDb, -3.0);
    EXPECT_DOUBLE_EQ(zap.drive, 0.5);
    EXPECT_DOUBLE_EQ(zap.delay.time, 0.1);
    EXPECT_DOUBLE_EQ(zap.delay.feedback, 0.3);
    EXPECT_DOUBLE_EQ(zap.delay.mix, 0.2);
    ASSERT_TRUE(zap.lowpass.has_value());
    EXPECT_DOUBLE_EQ(zap.lowpass->to, 500.0);
    EXPECT_DOUBLE_EQ(zap.maximumLength, 1.2);
    ASSERT_EQ(zap.layers.size(), 2u);

    const Layer& square = zap.layers[0];
    EXPECT_EQ(square.wave, Wave::Square);
    // The two ends of a sweep are read separately, so a note and a plain number can be mixed:
    // A4>880 becomes 440 to 880.
    EXPECT_DOUBLE_EQ(square.frequency.from, 440.0);
    EXPECT_DOUBLE_EQ(square.frequency.to, 880.0);
    EXPECT_FALSE(square.frequency.exponential);
    EXPECT_DOUBLE_EQ(square.glide, 0.05);
    EXPECT_DOUBLE_EQ(square.start, 0.1);
    EXPECT_DOUBLE_EQ(square.duration, 0.3);
    EXPECT_DOUBLE_EQ(square.amplitude, 0.5);
    EXPECT_DOUBLE_EQ(square.duty, 0.25);
    EXPECT_DOUBLE_EQ(square.envelope.attack, 0.01);
    EXPECT_DOUBLE_EQ(square.envelope.decay, 0.02);
    EXPECT_DOUBLE_EQ(square.envelope.sustain, 0.5);
    EXPECT_DOUBLE_EQ(square.envelope.release, 0.1);

    const Layer& sine = zap.layers[1];
    // This layer gives no curve, so it shows that sweeps are exponential unless curve=lin is
    // written.
    EXPECT_TRUE(sine.frequency.exponential);
    EXPECT_DOUBLE_EQ(sine.fmRatio, 1.5);
    EXPECT_DOUBLE_EQ(sine.fmIndex.from, 4.0);
    EXPECT_DOUBLE_EQ(sine.fmIndex.to, 0.0);
    ASSERT_TRUE(sine.highpass.has_value());
    EXPECT_DOUBLE_EQ(sine.highpass->from, 100.0);
    EXPECT_EQ(sine.filterOrder, 2);
    // A layer's own seed is kept apart from the sound's seed, which is 7 here.
    EXPECT_EQ(sine.seed, 99u);

    // Noise with no frequency is white noise rather than a 440 Hz sample-and-hold.
    const Layer& noise = result.recipes[1].layers.at(0);
    EXPECT_EQ(noise.wave, Wave::Noise);
    EXPECT_DOUBLE_EQ(noise.frequency.from, 0.0);
    // The second sound sets no peak, so this is the default of -1 dB.
    EXPECT_DOUBLE_EQ(result.recipes[1].peakDb, -1.0);
}

// A single layer line with three notes becomes three layers that share its wave and duration. Each
// starts one step after the one before: 0.2, 0.3 and 0.4 seconds.
TEST(RecipeParser, NotesBecomeOneLayerPerNoteSpacedBySteps) {
    const ParseResult result = RecipeParser::parse("sound arp\nlayer triangle notes=C5,E5,G#5 step=0.1 at=0.2 dur=0.15\n");

    ASSERT_TRUE(result.ok()) << result.errors.front();
    const std::vector<Layer>& layers = result.recipes.at(0).layers;
    ASSERT_EQ(layers.size(), 3u);
    const double expectedHz[] = {523.2511, 659.2551, 830.6094};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_NEAR(layers[i].frequency.from, expectedHz[i], 1e-3);
        // Both ends of the sweep are equal, so each note holds its pitch.
        EXPECT_DOUBLE_EQ(layers[i].frequency.to, layers[i].frequency.from);
        EXPECT_NEAR(layers[i].start, 0.2 + 0.1 * static_cast<double>(i), 1e-12);
        EXPECT_DOUBLE_EQ(layers[i].duration, 0.15);
        EXPECT_EQ(layers[i].wave, Wave::Triangle);
    }
}

// Each semitone multiplies the frequency by 2^(1/12). C4 lies nine semitones below A4, so it is
// 440 * 2^(-9/12) = 261.6256. Cb4 is one semitone below C4, although its name keeps the octave
// number 4.
TEST(RecipeParser, NoteNamesFollowEqualTemperamentFromA4) {
    struct Case {
        const char* note;
        double hz;
    };
    const Case cases[] = {{"A4", 440.0},     {"A5", 880.0},     {"A0", 27.5},      {"C4", 261.6256},
                          {"C6", 1046.502},  {"E6", 1318.510},  {"F#5", 739.9888}, {"Bb3", 233.0819},
                          {"B5", 987.7666},  {"Cb4", 246.9417}, {"G#6", 1661.219}};
    for (const Case& c : cases) {
        const auto hz = RecipeParser::noteFrequency(c.note);
        ASSERT_TRUE(hz.has_value()) << c.note;
        EXPECT_NEAR(*hz, c.hz, 1e-3) << c.note;
    }
    // A name needs an upper-case letter from A to G, an optional accidental and a single octave
    // digit, with nothing after it. A missing octave, a minus sign or a second digit is refused
    // rather than partly read.
    for (const char* bad : {"", "A", "H4", "a4", "A#", "A4x", "A-1", "A10", "#4"}) {
        EXPECT_FALSE(RecipeParser::noteFrequency(bad).has_value()) << bad;
    }
}

TEST(RecipeParser, ReportsEachProblemWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"layer sine", "line 1: 'layer' before any 'sound'"},
        {"sound a\nlayer sine fq=3", "line 2: unknown layer option 'fq'"},
        {"sound a\nlayer buzz", "line 2: unknown wave 'buzz'"},
        {"sound a\nlayer", "line 2: 'layer' needs a wave"},
        {"sound a\nlayer sine dur=abc", "line 2: 'dur' needs a number, got 'abc'"},
        {"sound a\nlayer sine dur=0", "line 2: 'dur' must be above 0"},
        {"sound a\nlayer sine freq=0", "line 2: 'freq' must be above 0"},
        {"sound a\nlayer sine freq=H4", "line 2: 'freq' has a bad value 'H4'"},
        {"sound a\nlayer sine freq=100>200>300", "line 2: 'freq' takes a value or 'from>to'"},
        {"sound a\nlayer sine env=0.1,0.2,0.5", "line 2: 'env' needs 4 comma-separated numbers"},
        {"sound a\nlayer sine env=0.1,0.2,1.5,0.1", "line 2: 'env' is attack,decay,sustain,release"},
        {"sound a\nlayer sine duty=1", "line 2: 'duty' must be between 0 and 1"},
        {"sound a\nlayer sine order=5", "line 2: 'order' must be 1 to 4"},
        {"sound a\nlayer sine lowpass=0", "line 2: 'lowpass' cutoff must be above 0 Hz"},
        {"sound a\nlayer sine notes=C4,X9", "line 2: 'notes' has a bad note 'X9'"},
        {"sound a\nlayer sine notes=C4 freq=300", "line 2: 'notes' and 'freq' cannot both be given"},
        {"sound a\nlayer sine curve=log", "line 2: 'curve' is 'lin' or 'exp'"},
        {"sound a\nlayer sine seed=-4", "line 2: 'seed' needs a whole number"},
        {"sound a\nlayer sine amp", "line 2: expected key=value, got 'amp'"},
        {"sound Bad-Name\nlayer sine", "line 1: sound name 'Bad-Name' must be lower-case"},
        {"sound\n", "line 1: 'sound' needs a name"},
        {"sound a peak=2\nlayer sine", "line 1: 'peak' is in dBFS and must not be above 0"},
        {"sound a delay=0.1,1,0.5\nlayer sine", "line 1: 'delay' is time,feedback,mix with feedback in [0, 1)"},
        {"sound a delay=0.1,0.5\nlayer sine", "line 1: 'delay' needs 3 comma-separated numbers"},
        {"sound a volume=3\nlayer sine", "line 1: unknown sound option 'volume'"},
        {"sound a\n\n# nothing here\n", "line 1: sound 'a' has no layers"},
        {"sound a\nlayer sine\nsound a\nlayer sine", "line 3: sound 'a' is defined twice"},
        {"sound a\nlayer sine\nplay a", "line 3: expected 'sound' or 'layer', got 'play'"},
    };
    for (const Case& c : cases) {
        const ParseResult result = RecipeParser::parse(c.text);
        ASSERT_FALSE(result.ok()) << c.text;
        // Finding the text at position 0 makes this a prefix match, so a message may go on after
        // the expected words.
        EXPECT_EQ(result.errors.front().rfind(c.error, 0), 0u) << "got: " << result.errors.front() << "\nfor: " << c.text;
    }
}

TEST(RecipeParser, CollectsEveryErrorRatherThanStoppingAtTheFirst) {
    const ParseResult result = RecipeParser::parse("sound a\nlayer sine dur=x\nlayer saw amp=-1\nlayer noise wobble=2\n");
    EXPECT_EQ(result.errors.size(), 3u);
}

// A file that cannot be opened gives an ordinary failed result with one error and no line number,
// so callers handle it like a parse error.
TEST(RecipeParser, ReportsAMissingFile) {
    const ParseResult result = RecipeParser::parseFile("/no/such/recipes.txt");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "cannot open recipe file '/no/such/recipes.txt'");
}

} // namespace
} // namespace sfxsynth
