/*
 * Thin wrappers over SDL's performance counter and delay; a difference of ticks divided by
 * ticksPerSecond gives seconds.
 */
#include "engine/platform/WallClock.h"

#include <SDL2/SDL.h>

namespace engine {

std::uint64_t WallClock::ticks() { return SDL_GetPerformanceCounter(); }

double WallClock::ticksPerSecond() { return static_cast<double>(SDL_GetPerformanceFrequency()); }

void WallClock::sleepMilliseconds(double milliseconds) {
    // Fractions are dropped: 2.7 asks for 2, and anything below 1 returns at once.
    if (milliseconds >= 1.0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

} // namespace engine
