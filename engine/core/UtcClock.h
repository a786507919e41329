#pragma once
// The one UTC wall clock of the program. Anything that stores or compares calendar times reads it
// here, so tests and headless runs can pin or advance it instead of waiting on the real clock.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UtcClock {
public:
    // Whole seconds: stored stamps carry no fraction, so comparisons stay exact after a reload.
    static std::chrono::sys_seconds now();

    // Pins the clock at a moment; it then stands still until advanced or released.
    static void set(std::chrono::sys_seconds moment);
    // Moves the clock forward (or back, for a negative step); a running system clock becomes pinned
    // at the new moment.
    static void advance(std::chrono::seconds step);
    static void useSystemClock();

    // A run's own clock (headless runs): it starts at `start` and moves only as the run reports the
    // time its frames stand for, so the same run meets the same dates every time.
    static void runFrom(std::chrono::sys_seconds start);
    // Moves a run's clock on by a frame's seconds; fractions add up to whole seconds over frames.
    // Does nothing unless runFrom started one (a pinned clock stays where tests put it).
    static void advanceRun(double seconds);
    static bool isRunClock();

    // ISO 8601 in UTC with whole seconds, e.g. "2026-12-22T21:08:01Z" (years 0000 to 9999).
    static std::string format(std::chrono::sys_seconds moment);
    // Reads exactly the form that format writes; anything else (other zones, fractions, missing
    // fields, impossible dates) gives nullopt.
    static std::optional<std::chrono::sys_seconds> parse(std::string_view text);
};

} // namespace engine
