#pragma once
// Random numbers for the feature library, all from the engine's generators: the global one (so a
// seeded run repeats), the feature's own stream seeded with the run, or a generator of a given seed.
#include "engine/core/Random.h"

#include <cstdint>

namespace Ludra::Core {

class LudraRandom {
public:
    explicit LudraRandom(std::uint64_t seed);

    // The engine's global generator, seeded with the run.
    static LudraRandom& Global();
    // The feature's own engine stream: seeded from the run's seed too, but its draws take none from the
    // global generator, so using it changes nothing else a seeded run draws.
    static LudraRandom& Stream();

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
