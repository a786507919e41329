#pragma once
// How many entries a list field may hold: f.field("boats", &Table::boats, Count{1}) refuses an empty
// list with the usual message naming the file and field.
#include <cstddef>
#include <limits>
#include <string>

namespace engine {

struct Count {
    std::size_t min;
    std::size_t max = std::numeric_limits<std::size_t>::max();

    constexpr bool holds(std::size_t size) const { return size >= min && size <= max; }
    // "expected at least 1 entry, got 0", "expected from 1 to 8 entries, got 9".
    std::string refusal(std::size_t size) const;
};

} // namespace engine
