/*
 * Checks conversion between UTC moments and their ISO 8601 text, and a clock that tests can pin.
 * Accepted texts are run through both format and parse, while near misses must make parse return
 * an empty result. The pinned time is static state that outlives a test, so the last test ends by
 * going back to the system clock.
 */
#include "engine/core/UtcClock.h"

#include <gtest/gtest.h>

using engine::UtcClock;
using namespace std::chrono;

namespace {

// 2026-12-22T21:08:01Z
constexpr sys_seconds kStart{seconds(1797973681)};

} // namespace

TEST(UtcClock, FormatsAndParsesIso8601WithWholeSeconds) {
    // The last entry lies before the epoch, at -43200 seconds, so the day has to be rounded down
    // and not towards zero.
    const struct {
        sys_seconds moment;
        const char* text;
    } cases[] = {
        {kStart, "2026-12-22T21:08:01Z"},
        {sys_seconds(seconds(0)), "1970-01-01T00:00:00Z"},
        {sys_days(2024y / February / 29) + hours(23) + minutes(59) + seconds(59), "2024-02-29T23:59:59Z"},
        {sys_days(1969y / December / 31) + hours(12), "1969-12-31T12:00:00Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtcClock::format(c.moment), c.text);
        EXPECT_EQ(UtcClock::parse(c.text), c.moment) << c.text;
    }
}

TEST(UtcClock, ParseRejectsEveryOtherForm) {
    const char* rejected[] = {
        "",
        "2026-12-22T21:08:01",        // no zone
        "2026-12-22T21:08:01z",       // lower-case zone
        "2026-12-22T21:08:01+00:00",  // offset form
        "2026-12-22T21:08:01.5Z",     // fraction
        "2026-12-22 21:08:01Z",       // space separator
        "22/12/2026 21:08:01",        // a locale's form
        "2023-02-29T00:00:00Z",       // no such day
        "2026-13-01T00:00:00Z",
        "2026-12-22T24:00:00Z",
        "2026-12-22T21:60:00Z",
        "2026-12-22T21:08:60Z",       // leap second
        "2026-1a-22T21:08:01Z",
        " 2026-12-22T21:08:01Z",
    };
    for (const char* text : rejected) {
        EXPECT_FALSE(UtcClock::parse(text)) << text;
    }
}

TEST(UtcClock, PinnedClockStandsStillUntilAdvanced) {
    UtcClock::set(kStart);
    EXPECT_EQ(UtcClock::now(), kStart);
    UtcClock::advance(minutes(90));
    EXPECT_EQ(UtcClock::now(), kStart + minutes(90));
    // Steps may be negative: 90 minutes less 30 seconds moves the clock to 22:37:31.
    UtcClock::advance(seconds(-30));
    EXPECT_EQ(UtcClock::now(), kStart + minutes(90) - seconds(30));

    UtcClock::useSystemClock();
    const auto system = floor<seconds>(system_clock::now());
    // The two clock reads happen at different moments and may straddle a second, so a small gap is
    // allowed.
    EXPECT_LE(abs(UtcClock::now() - system), seconds(2));
}
