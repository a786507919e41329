/*
 * Checks the time, ordinal and shuffle helpers. The text helpers run through tables of input and
 * expected text, and the shuffle uses generators with fixed seeds so that its outcome can be
 * repeated.
 */
#include "Ludra/Core/LudraExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using Ludra::Core::LudraExtensions;
using Ludra::Core::LudraRandom;

TEST(LudraExtensions, ToTimeStringFromSeconds) {
    // At most two units are shown and the rest is cut, not rounded: 59.9 gives 59s, and 7230 s, 2h
    // 0m 30s, gives just 2h. Hours run past 24, so 90061 s is 25h 1m, and a negative time counts
    // as zero.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "0m"},        {5.0f, "0m 5s"},     {59.9f, "0m 59s"},     {60.0f, "1m"},
        {65.0f, "1m 5s"},    {3599.0f, "59m 59s"}, {3600.0f, "1h"},       {3725.0f, "1h 2m"},
        {7230.0f, "2h"},     {90061.0f, "25h 1m"}, {-5.0f, "0m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LudraExtensions::ToTimeString(c.seconds), c.text) << c.seconds;
    }
}

TEST(LudraExtensions, ToTimeStringFromSpanDropsWholeDays) {
    using std::chrono::seconds;
    // Unlike the float version, days are taken off first: 90061 - 86400 = 3661 s, which is 1h 1m,
    // and exactly one day leaves 0m.
    const struct {
        seconds span;
        const char* text;
    } cases[] = {
        {seconds(0), "0m"},          {seconds(65), "1m 5s"},      {seconds(3725), "1h 2m"},
        {seconds(90061), "1h 1m"},   {seconds(86400 + 65), "1m 5s"}, {seconds(86400), "0m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LudraExtensions::ToTimeString(c.span), c.text) << c.span.count();
    }
}

TEST(LudraExtensions, ToOrdinaryNumber) {
    const struct {
        int number;
        const char* text;
    } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
                 {13, "13th"}, {21, "21th"}, {22, "22th"}, {0, "0th"}, {101, "101th"}};
    for (const auto& c : cases) {
        EXPECT_EQ(LudraExtensions::ToOrdinaryNumber(c.number), c.text);
    }
}

TEST(LudraExtensions, ShuffleKeepsTheElementsAndReachesEveryOrder) {
    std::set<std::vector<int>> orders;
    // Three values have 3! = 6 orders, so 200 seeds leave ample room to meet each of them.
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        LudraRandom rng(seed);
        std::vector<int> values{1, 2, 3};
        LudraExtensions::Shuffle(rng, values);
        // Sorting works on a copy, because the shuffled order itself is still needed for the set.
        auto sorted = values;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        orders.insert(values);
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(LudraExtensions, ShuffleLeavesShortArraysAlone) {
    LudraRandom rng(1);
    // An empty list is the risky size: a loop bound of size minus one would wrap around in
    // unsigned arithmetic.
    std::vector<int> empty;
    std::vector<int> single{7};
    LudraExtensions::Shuffle(rng, empty);
    LudraExtensions::Shuffle(rng, single);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(single, std::vector<int>{7});
}
