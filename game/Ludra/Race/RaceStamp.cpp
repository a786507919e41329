/*
 * Formats and parses race moments through engine::UtcClock; only Format clamps, so a moment in
 * year 10000 is written as 9999-12-31 23:59:59.
 */
#include "Ludra/Race/RaceStamp.h"

#include "engine/core/UtcClock.h"

#include <algorithm>

namespace Ludra::Race {

std::chrono::sys_seconds RaceStamp::Earliest() {
    using namespace std::chrono;
    return sys_days{year{0} / January / 1};
}

std::chrono::sys_seconds RaceStamp::Latest() {
    using namespace std::chrono;
    // Adding 23:59:59 keeps moments during the last day from being clamped back to its midnight.
    return sys_days{year{9999} / December / 31} + hours{23} + minutes{59} + seconds{59};
}

std::string RaceStamp::Format(std::chrono::sys_seconds moment) {
    return engine::UtcClock::format(std::clamp(moment, Earliest(), Latest()));
}

std::optional<std::chrono::sys_seconds> RaceStamp::Parse(std::string_view stamp) {
    return engine::UtcClock::parse(stamp);
}

} // namespace Ludra::Race
