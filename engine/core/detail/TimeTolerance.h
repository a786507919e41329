#pragma once

namespace engine::detail {

// Absorbs the rounding of summed frame times: a wait of 1 s with 0.1 s frames ends on frame 10, and
// time that sums to a whole physics step takes it.
inline constexpr double kTimeTolerance = 1e-7;

} // namespace engine::detail
