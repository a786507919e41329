#pragma once
// The text form of a race's stored moments: ISO 8601 UTC with whole seconds, in the years 0000 to 9999
// that the reader accepts. A moment outside them (a clock set far ahead, a start moved back by a long
// race) is written as the nearest moment inside, so a record never holds a stamp it cannot read back.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Ludra::Race {

class RaceStamp {
public:
    static std::chrono::sys_seconds Earliest();
    static std::chrono::sys_seconds Latest();

    static std::string Format(std::chrono::sys_seconds moment);
    // nullopt for an empty or unreadable stamp.
    static std::optional<std::chrono::sys_seconds> Parse(std::string_view stamp);
};

} // namespace Ludra::Race
