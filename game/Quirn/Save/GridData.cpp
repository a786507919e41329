#include "Quirn/Save/GridData.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Quirn::Common {

namespace {

bool isPrime(int64_t n) {
    if (n < 2) {
        return false;
    }
    for (int64_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) {
            return false;
        }
    }
    return true;
}

} // namespace

GridData::GridData(std::vector<std::pair<int32_t, int32_t>> pairs)
    : currentGrid(std::move(pairs)), hasStorage(!currentGrid.empty()),
      version(static_cast<int32_t>(std::min<std::size_t>(currentGrid.size(), std::numeric_limits<int32_t>::max()))),
      hashSize(hashSizeAfterAdds(currentGrid.size())) {}

int32_t GridData::hashSizeAfterAdds(std::size_t count) {
    if (count == 0) {
        return 0;
    }
    // Bucket counts measured for one add at a time; a full table grows to a table prime of at least
    // twice its size. Past the last measured step the count continues with the next prime of at least
    // twice the size, which only affects byte identity: readers rebuild from any positive count.
    constexpr std::array<int32_t, 5> measured = {3, 7, 17, 37, 89};
    int64_t size = 0;
    for (int32_t step : measured) {
        size = step;
        if (count <= static_cast<std::size_t>(size)) {
            return step;
        }
    }
    while (static_cast<std::size_t>(size) < count) {
        int64_t next = 2 * size;
        while (!isPrime(next)) {
            ++next;
        }
        if (next > std::numeric_limits<int32_t>::max()) {
            return std::numeric_limits<int32_t>::max();
        }
        size = next;
    }
    return static_cast<int32_t>(size);
}

} // namespace Quirn::Common
