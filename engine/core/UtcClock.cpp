#include "engine/core/UtcClock.h"

#include <fmt/format.h>

namespace engine {

namespace {

std::optional<std::chrono::sys_seconds>& pinnedMoment() {
    static std::optional<std::chrono::sys_seconds> moment;
    return moment;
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

void UtcClock::set(std::chrono::sys_seconds moment) { pinnedMoment() = moment; }

void UtcClock::advance(std::chrono::seconds step) { pinnedMoment() = now() + step; }

void UtcClock::useSystemClock() { pinnedMoment().reset(); }

std::string UtcClock::format(std::chrono::sys_seconds moment) {
    using namespace std::chrono;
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
