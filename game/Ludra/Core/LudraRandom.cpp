/*
 * Draws random numbers from a generator seeded here or from the engine's global one. Integer and
 * float draws alike go through Generator().
 */
#include "Ludra/Core/LudraRandom.h"

#include "engine/core/UtcClock.h"

namespace Ludra::Core {

LudraRandom::LudraRandom(std::uint64_t seed) : _own(seed) {}

LudraRandom LudraRandom::SeededFromClock() {
    // The count is in the clock's own ticks, so two instances created within the same tick get the
    // same seed.
    const auto secondsSinceEpoch = engine::UtcClock::now().time_since_epoch().count();
    return LudraRandom(static_cast<std::uint64_t>(secondsSinceEpoch));
}

LudraRandom& LudraRandom::Global() {
    static LudraRandom global(&engine::Random::global());
    return global;
}

int LudraRandom::Next(int maxExclusive) { return Range(0, maxExclusive); }

int LudraRandom::Range(int minInclusive, int maxExclusive) { return Generator().range(minInclusive, maxExclusive); }

float LudraRandom::Range(float minInclusive, float maxInclusive) {
    return Generator().range(minInclusive, maxInclusive);
}

} // namespace Ludra::Core
