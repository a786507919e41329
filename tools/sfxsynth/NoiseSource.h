#pragma once
#include <cstdint>

namespace sfxsynth {

// Seeded white noise, so a recipe renders to the same bytes on every run and machine.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed);

    // Uniform in [-1, 1).
    double next();

private:
    std::uint64_t state_;
};

} // namespace sfxsynth
