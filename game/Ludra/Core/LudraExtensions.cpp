/*
 * Formats durations and rankings as short text. Both time overloads split their input into hours,
 * minutes and seconds, then share one composer that decides which parts appear.
 */
#include "Ludra/Core/LudraExtensions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Ludra::Core {

std::string LudraExtensions::ToTimeString(float seconds) {
    // Truncation toward zero, like an integer cast of each quotient and remainder.
    // Non-finite or absurdly large inputs are pinned so the integer casts below stay defined.
    constexpr double limit = 1e15;
    const double value = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), -limit, limit) : 0.0;
    // For 3725 seconds this gives 1 hour, then 2 minutes and 5 seconds from the remainders, which
    // is shown as "1h 2m".
    const auto hours = static_cast<long long>(value / 3600.0);
    const auto minutes = static_cast<long long>(std::fmod(value, 3600.0) / 60.0);
    const auto wholeSeconds = static_cast<long long>(std::fmod(value, 60.0));
    return ComposeTimeString(hours, minutes, wholeSeconds);
}

std::string LudraExtensions::ToTimeString(std::chrono::seconds span) {
    const long long total = span.count();
    // Hours wrap at a full day: 90000 seconds is 25 hours and shows as "1h".
    return ComposeTimeString((total / 3600) % 24, (total / 60) % 60, total % 60);
}

std::string LudraExtensions::ComposeTimeString(long long hours, long long minutes, long long seconds) {
    std::string text;
    if (hours > 0) {
        text += fmt::format("{}h ", hours);
    }
    // Zero minutes are written only when there are no hours, so 5 seconds reads "0m 5s".
    if (minutes > 0 || hours == 0) {
        text += fmt::format("{}m ", minutes);
    }
    if (seconds > 0 && hours == 0) {
        text += fmt::format("{}s", seconds);
    }
    // The hour and minute parts end in a space, which is trimmed here. A span of -7200 seconds
    // adds no part at all and gives an empty string.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string LudraExtensions::ToOrdinaryNumber(int number) {
    switch (number) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return fmt::format("{}th", number);
    }
}

} // namespace Ludra::Core
