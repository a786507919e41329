// The WAV files in content/sounds/ are generated; these checks catch a stale render or a missing effect.
#include "tools/sfxsynth/RecipeParser.h"
#include "tools/sfxsynth/Synthesiser.h"
#include "tools/sfxsynth/WavFile.h"

#include "WavReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace sfxsynth {
namespace {

// The environment variable wins over the path compiled in under the same name, so the tests can be
// pointed at another source tree without a rebuild. The quoted name is not expanded by the
// preprocessor.
std::filesystem::path sourceDir() {
    const char* fromEnvironment = std::getenv("WAKEFIRE_SOURCE_DIR");
    return fromEnvironment ? fromEnvironment : WAKEFIRE_SOURCE_DIR;
}

// Parses the real recipe file before each test. A fatal failure in SetUp makes GoogleTest skip the
// test body, so the tests can use the recipes without checking for errors again.
class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        parsed_ = RecipeParser::parseFile(sourceDir() / "tools/sfxsynth/recipes.txt");
        ASSERT_TRUE(parsed_.ok()) << parsed_.errors.front();
    }
    static std::filesystem::path wavFor(const Recipe& recipe) {
        return sourceDir() / "content/sounds" / (recipe.name + ".wav");
    }
    ParseResult parsed_;
};

// Checks one direction only: each listed name needs a recipe, while further recipes are allowed.
TEST_F(ShippedSounds, EveryEffectTheGamePlaysHasARecipe) {
    std::set<std::string> names;
    for (const Recipe& recipe : parsed_.recipes) names.insert(recipe.name);
    for (const char* needed : {"pop", "hit", "load", "reward", "glass", "stone", "metal", "wood", "explosion", "merge",
                               "level_end", "button", "coin", "shoot", "splash", "fail"}) {
        EXPECT_TRUE(names.contains(needed)) << needed;
    }
}

TEST_F(ShippedSounds, FilesMatchAFreshRenderAndStayWithinTheBudget) {
    constexpr double mostSeconds = 1.5;
    constexpr std::size_t mostBytesInAll = 2u * 1024u * 1024u;
    // -1 dBFS as a 16-bit value, about 0.8913 * 32767 = 29204. All shipped recipes are held to
    // this level, so one with a different peak setting would fail below.
    const double expectedPeak = std::pow(10.0, -1.0 / 20.0) * 32767.0;
    std::size_t totalBytes = 0;

    for (const Recipe& recipe : parsed_.recipes) {
        SCOPED_TRACE(recipe.name);
        const std::vector<std::uint8_t> bytes = wav::fileBytes(wavFor(recipe));
        // A file that cannot be read comes back empty, so a missing WAV file is caught here.
        ASSERT_GT(bytes.size(), WavFile::headerSize) << "missing: run sfxsynth (see tools/sfxsynth/README.md)";
        totalBytes += bytes.size();

        const std::vector<std::int16_t> shipped = wav::pcmSamples(bytes);
        const std::vector<std::int16_t> fresh = wav::pcmSamples(WavFile::encode(Synthesiser::render(recipe), sampleRate));
        // The loop below indexes both vectors by the fresh length, so a mismatch has to end the
        // test first.
        ASSERT_EQ(shipped.size(), fresh.size()) << "stale: re-run sfxsynth";
        int largestDifference = 0;
        int peak = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            // A least-significant bit or two of rounding is allowed between compilers.
            largestDifference = std::max(largestDifference, std::abs(shipped[i] - fresh[i]));
            peak = std::max(peak, std::abs(static_cast<int>(shipped[i])));
        }
        EXPECT_LE(largestDifference, 2) << "stale: re-run sfxsynth";
        EXPECT_LE(static_cast<double>(shipped.size()) / sampleRate, mostSeconds);
        EXPECT_NEAR(peak, expectedPeak, 2.0);
        // The first and last samples must be exactly zero, so that playback starts and stops
        // without a click.
        EXPECT_EQ(shipped.front(), 0);
        EXPECT_EQ(shipped.back(), 0);
    }
    // The total counts whole files, headers included, and must stay below 2 MiB.
    EXPECT_LT(totalBytes, mostBytesInAll);
}

} // namespace
} // namespace sfxsynth
