/*
 * Words the refusal for a list whose size breaks its bounds; a max left at the size_t limit means
 * no upper bound and is not printed.
 */
#include "engine/content/Count.h"

#include <fmt/format.h>

namespace engine {

std::string Count::refusal(std::size_t size) const {
    const auto entries = [](std::size_t n) { return n == 1 ? "entry" : "entries"; };
    if (max == std::numeric_limits<std::size_t>::max())
        return fmt::format("expected at least {} {}, got {}", min, entries(min), size);
    return fmt::format("expected from {} to {} {}, got {}", min, max, entries(max), size);
}

} // namespace engine
