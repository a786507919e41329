#pragma once
// Floats compared by their bits: round trips must keep NaN payloads, signed zeros and the last ulp.
#include <bit>
#include <cstdint>

namespace test_support {

inline std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }
inline std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }
inline bool sameBits(float a, float b) { return bitsOf(a) == bitsOf(b); }

} // namespace test_support
