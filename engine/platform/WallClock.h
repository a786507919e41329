#pragma once
#include <cstdint>

namespace engine {

// The platform's high-resolution clock, for frame timing and frame limiting.
class WallClock {
public:
    static std::uint64_t ticks();
    static double ticksPerSecond();
    // Sleeps roughly this long; the caller spins for the remainder when it needs precision.
    static void sleepMilliseconds(double milliseconds);
};

} // namespace engine
