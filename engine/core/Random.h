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

// The engine's global generator (seeded by --seed).
class Random {
public:
    static void seed(std::uint64_t seed);
    static float value();
    static float range(float min, float max);
    static int range(int min, int max);
    static Rng& global();
    // A generator seeded from the wall clock, for code that asks for its own.
    static Rng fromClock();
};

} // namespace engine
