/*
 * Words a range for error messages: an excluded minimum reads "above", and a maximum left at
 * kUnbounded is not printed.
 */
#include "engine/content/Range.h"

#include <fmt/format.h>

namespace engine {

std::string Range::expected() const {
    const bool bounded = max != kUnbounded;
    if (!excludesMin) return bounded ? fmt::format("values from {} to {}", min, max) : fmt::format("values of at least {}", min);
    return bounded ? fmt::format("values above {}, up to {}", min, max) : fmt::format("values above {}", min);
}

} // namespace engine
