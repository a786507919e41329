/*
 * Forwards each draw to the generator behind the object: its own seeded one, or an engine
 * generator it points to.
 */
#include "Ludra/Core/LudraRandom.h"

namespace Ludra::Core {

namespace {
constexpr std::uint64_t kStreamId = 0x4c75647261; // "Ludra"
} // namespace

LudraRandom::LudraRandom(std::uint64_t seed) : _own(seed) {}

LudraRandom& LudraRandom::Global() {
    // Holds a pointer, not a copy, so draws made here advance the engine's own sequence.
    static LudraRandom global(&engine::Random::global());
    return global;
}

LudraRandom& LudraRandom::Stream() {
    static LudraRandom stream(&engine::Random::stream(kStreamId));
    return stream;
}

int LudraRandom::Next(int maxExclusive) { return Range(0, maxExclusive); }

int LudraRandom::Range(int minInclusive, int maxExclusive) { return Generator().range(minInclusive, maxExclusive); }

float LudraRandom::Range(float minInclusive, float maxInclusive) {
    return Generator().range(minInclusive, maxInclusive);
}

} // namespace Ludra::Core
