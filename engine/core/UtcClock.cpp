/*
 * Supplies UTC time in whole seconds from one of three sources: the system clock, a pinned moment,
 * or a run clock moved on by frame time. An empty pinned moment selects the system clock, and a
 * non-negative run fraction marks the pinned moment as a running one. The functions that switch
 * source set both values together, so a run clock always has a moment to advance. Text conversion
 * is separate and uses one fixed-width format.
 */
#include "engine/core/UtcClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::optional<std::chrono::sys_seconds>& pinnedMoment() {
    static std::optional<std::chrono::sys_seconds> moment;
    return moment;
}

// Seconds a run's clock has been told about but not yet shown (under one); negative: no run clock.
double& runFraction() {
    static double fraction = -1.0;
    return fraction;
}

// Reads a run of exactly `count` decimal digits starting at `offset`.
std::optional<int> digitsAt(std::string_view text, std::size_t offset, std::size_t count) {
    int value = 0;
    for (std::size_t i = offset; i < offset + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::chrono::sys_seconds UtcClock::now() {
    if (pinnedMoment()) {
        return *pinnedMoment();
    }
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

void UtcClock::set(std::chrono::sys_seconds moment) {
    pinnedMoment() = moment;
    runFraction() = -1.0;
}

// On the system clock this also pins the time, which then stands still at the shifted moment. A
// run clock keeps its fraction and goes on running from there.
void UtcClock::advance(std::chrono::seconds step) { pinnedMoment() = now() + step; }

void UtcClock::useSystemClock() {
    pinnedMoment().reset();
    runFraction() = -1.0;
}

void UtcClock::runFrom(std::chrono::sys_seconds start) {
    pinnedMoment() = start;
    runFraction() = 0.0;
}

void UtcClock::advanceRun(double seconds) {
    // The negated comparison turns away NaN along with zero and negative steps.
    if (runFraction() < 0.0 || !(seconds > 0.0)) return;
    constexpr double longestFrame = 24.0 * 3600.0; // keeps the sum far from overflowing
    runFraction() += std::min(seconds, longestFrame);
    // Only whole seconds reach the moment and the rest is carried over: 0.75 + 0.5 makes 1.25, so
    // the clock moves 1 second and keeps 0.25. Short frames therefore add up without loss.
    const double whole = std::floor(runFraction());
    runFraction() -= whole;
    pinnedMoment() = *pinnedMoment() + std::chrono::seconds(static_cast<long long>(whole));
}

bool UtcClock::isRunClock() { return runFraction() >= 0.0; }

std::string UtcClock::format(std::chrono::sys_seconds moment) {
    using namespace std::chrono;
    // floor rounds towards the past, so moments before 1970 still get a time of day from 0 up: one
    // second before the epoch prints as 1969-12-31T23:59:59Z.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{moment - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<std::chrono::sys_seconds> UtcClock::parse(std::string_view text) {
    using namespace std::chrono;
    // "YYYY-MM-DDTHH:MM:SSZ": fixed width, so every position is checked.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    const auto yearValue = digitsAt(text, 0, 4);
    const auto monthValue = digitsAt(text, 5, 2);
    const auto dayValue = digitsAt(text, 8, 2);
    const auto hourValue = digitsAt(text, 11, 2);
    const auto minuteValue = digitsAt(text, 14, 2);
    const auto secondValue = digitsAt(text, 17, 2);
    if (!yearValue || !monthValue || !dayValue || !hourValue || !minuteValue || !secondValue) {
        return std::nullopt;
    }
    const year_month_day date{year{*yearValue}, month{static_cast<unsigned>(*monthValue)},
                              day{static_cast<unsigned>(*dayValue)}};
    // Leap seconds are not representable in system time, so 60 is rejected like any other overflow.
    if (!date.ok() || *hourValue > 23 || *minuteValue > 59 || *secondValue > 59) {
        return std::nullopt;
    }
    return sys_days{date} + hours{*hourValue} + minutes{*minuteValue} + seconds{*secondValue};
}

} // namespace engine
