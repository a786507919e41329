/*
 * Produces repeatable pseudo-random numbers from a 256-bit state. A seed is spread over that state
 * by splitMix, nextBits advances it, and the float and int draws are derived from those bits.
 * Random's seed, value and range all use one shared generator, so each draw shifts what the next
 * caller gets.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {
namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

Rng::Rng(std::uint64_t seed) { this->seed(seed); }

void Rng::seed(std::uint64_t seed) {
    // splitMix advances the by-value seed on every pass, so the four words come from different
    // inputs and even seed 0 avoids the all-zero state, which xoshiro can never leave.
    for (auto& word : state_) word = splitMix(seed);
}

std::uint64_t Rng::nextBits() {
    // xoshiro256**
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

float Rng::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(nextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Rng::range(float min, float max) {
    if (min == max) return min;
    return min + (max - min) * value();
}

int Rng::range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow int; range(3, 7) has span 4 and yields 3
    // to 6.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(nextBits() % span));
}

Rng& Random::global() {
    static Rng generator;
    return generator;
}

void Random::seed(std::uint64_t seed) { global().seed(seed); }
float Random::value() { return global().value(); }
float Random::range(float min, float max) { return global().range(min, max); }
int Random::range(int min, int max) { return global().range(min, max); }

Rng Random::fromClock() {
    return Rng(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

} // namespace engine
