#pragma once
// Random numbers for the feature library: either the engine's global generator (so a seeded run
// repeats) or a generator of its own for code that asks for a fresh one.
#include "engine/core/Random.h"

#include <cstdint>

namespace Ludra::Core {

class LudraRandom {
public:
    explicit LudraRandom(std::uint64_t seed);

    // A new generator seeded from the UTC clock: pinning the clock makes it repeatable.
    static LudraRandom SeededFromClock();
    // The engine's global generator, seeded with the run.
    static LudraRandom& Global();

    // [0, maxExclusive); 0 when maxExclusive is not positive.
    int Next(int maxExclusive);
    // [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);

private:
    explicit LudraRandom(engine::Rng* shared) : _shared(shared) {}
    engine::Rng& Generator() { return _shared != nullptr ? *_shared : _own; }

    engine::Rng _own;
    engine::Rng* _shared = nullptr;
};

} // namespace Ludra::Core
