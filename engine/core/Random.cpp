/*
 * Produces repeatable random numbers for the engine: one global generator plus separate streams
 * looked up by id. A seed is stretched into four state words, nextBits() steps that state, and the
 * float and integer draws are cut from its result. The run seed is kept apart from the generators
 * so that a stream first asked for late still starts from it.
 */
#include "engine/core/Random.h"

#include <map>

namespace engine {
namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t kDefaultSeed = 0x5eed;

std::uint64_t& runSeed() {
    static std::uint64_t seed = kDefaultSeed;
    return seed;
}

// By id; a map, so a stream stays where it is while others are added.
std::map<std::uint64_t, Rng>& streams() {
    static std::map<std::uint64_t, Rng> generators;
    return generators;
}

// Distinct ids give unrelated seeds for one run seed (Rng::seed mixes the result further).
std::uint64_t streamSeed(std::uint64_t seed, std::uint64_t id) {
    std::uint64_t mixed = id;
    return seed ^ splitMix(mixed);
}

} // namespace

Rng::Rng(std::uint64_t seed) { this->seed(seed); }

void Rng::seed(std::uint64_t seed) {
    // splitMix advances seed by reference, so each pass gives a different word. The state can
    // therefore never be all zero, which would make nextBits() return 0 forever.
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
    // Equal bounds take no draw, so the sequence does not advance.
    if (min == max) return min;
    return min + (max - min) * value();
}

int Rng::range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow int. For range(3, 7) the span is 4, the
    // remainder is 0 to 3, and the result is 3 to 6.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(nextBits() % span));
}

Rng& Random::global() {
    static Rng generator(kDefaultSeed);
    return generator;
}

void Random::seed(std::uint64_t seed) {
    runSeed() = seed;
    global().seed(seed);
    // Reseeds in place, so references handed out by stream() stay valid.
    for (auto& [id, generator] : streams()) generator.seed(streamSeed(seed, id));
}

float Random::value() { return global().value(); }
float Random::range(float min, float max) { return global().range(min, max); }
int Random::range(int min, int max) { return global().range(min, max); }

Rng& Random::stream(std::uint64_t id) {
    auto found = streams().find(id);
    if (found == streams().end()) found = streams().emplace(id, Rng(streamSeed(runSeed(), id))).first;
    return found->second;
}

} // namespace engine
