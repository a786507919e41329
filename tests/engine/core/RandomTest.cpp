/*
 * Checks seeded random numbers from two sides. Two generators built from one seed must stay in
 * step while their values keep inside the asked range, and the shared generator and a numbered
 * stream must both repeat from the run seed without disturbing each other. Reseeding restarts that
 * shared state, so the order of seeding and drawing decides what each comparison means.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<float> draws(engine::Rng& generator, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(generator.value());
    return values;
}

} // namespace

TEST(Random, RangesAndSeeds) {
    engine::Rng a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        const float f = a.range(2.0f, 3.0f);
        EXPECT_EQ(f, b.range(2.0f, 3.0f));
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
        const int n = a.range(3, 6);
        // The result is dropped, but b must make the same call as a, or the next pass would
        // compare floats from different places in the sequence.
        b.range(3, 6);
        EXPECT_GE(n, 3);
        // The integer form leaves its upper bound out, so 3, 4 and 5 may come; the float form
        // above accepts its upper end.
        EXPECT_LT(n, 6);
    }
    EXPECT_EQ(a.range(4, 4), 4);
    EXPECT_EQ(a.range(1.5f, 1.5f), 1.5f);
}

TEST(Random, AStreamRepeatsWithTheRunSeedAndTakesNoDrawsFromTheGlobalGenerator) {
    constexpr std::uint64_t kStream = 41;
    engine::Random::seed(11);
    const std::vector<float> globalAlone = draws(engine::Random::global(), 6);

    engine::Random::seed(11);
    std::vector<float> globalBesideStream = draws(engine::Random::global(), 3);
    const std::vector<float> stream = draws(engine::Random::stream(kStream), 4);
    // Three draws on each side of the stream's four: had the stream drawn from the global
    // generator, these last three would differ from draws four to six of globalAlone.
    for (float value : draws(engine::Random::global(), 3)) globalBesideStream.push_back(value);
    EXPECT_EQ(globalBesideStream, globalAlone);

    engine::Random::seed(11); // starts the stream over, wherever it had got to
    EXPECT_EQ(draws(engine::Random::stream(kStream), 4), stream);
    EXPECT_NE(draws(engine::Random::stream(kStream + 1), 4), stream);
    EXPECT_NE(stream, std::vector<float>(globalAlone.begin(), globalAlone.begin() + 4));
    engine::Random::seed(12);
    EXPECT_NE(draws(engine::Random::stream(kStream), 4), stream);
}
