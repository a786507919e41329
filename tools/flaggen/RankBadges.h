#pragma once
// The rank badges of the ladder: a shield in the rank's colour with its chevrons and stars.
#include <filesystem>

namespace flaggen {

inline constexpr int kRankCount = 12;

// Writes badge_<k>.png (128×128, clear around the shield) for k = 0 … kRankCount − 1; false on a
// file that could not be written.
bool paintRankBadges(const std::filesystem::path& folder);

} // namespace flaggen
