#pragma once
#include <cstdint>

namespace engine {

// A small, fast, seedable generator with the ranges the game uses.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x5eed);
    void seed(std::uint64_t seed);

    std::uint64_t nextBits();
    // [0, 1] inclusive.
    float value();
    // Inclusive of both ends; equal bounds return the lower.
    float range(float min, float max);
    // [min, max); equal bounds (or max < min) return min.
    int range(int min, int max);

private:
    std::uint64_t state_[4];
};

// The engine's global generator (seeded by --seed), and the streams seeded with it.
class Random {
public:
    // Seeds the global generator and starts every stream over from the same seed.
    static void seed(std::uint64_t seed);
    static float value();
    static float range(float min, float max);
    static int range(int min, int max);
    static Rng& global();
    // A generator of its own for one user of randomness, named by a constant of that user: seeded from
    // the run's seed and the constant, so its draws repeat with the run and take none from the global
    // generator (whose sequence every seeded run depends on).
    static Rng& stream(std::uint64_t id);
};

} // namespace engine
