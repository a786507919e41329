#include "tools/sfxsynth/NoiseSource.h"

namespace sfxsynth {

// splitmix64 keeps well-mixed output even from tiny seeds such as 1, 2, 3.
NoiseSource::NoiseSource(std::uint32_t seed) : state_(seed) {}

double NoiseSource::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Top 53 bits give an exact double in [0, 1).
    const double unit = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    return unit * 2.0 - 1.0;
}

} // namespace sfxsynth
