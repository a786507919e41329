#pragma once
// The grid file's record: a dictionary from int to int, in the order the dictionary enumerates it.
#include <cstdint>
#include <utility>
#include <vector>

namespace Quirn::Common {

struct GridData {
    std::vector<std::pair<int32_t, int32_t>> currentGrid;

    // Dictionary bookkeeping as the file holds it, kept from a read so a rewrite gives the same bytes.
    // A dictionary that never held an entry has no storage: its file has no pair array at all, while
    // one emptied again keeps an (empty) array and a bucket count.
    bool hasStorage = false;
    int32_t version = 0;
    int32_t hashSize = 0;
    // The file holds no dictionary at all (a null `currentGrid`); the fields above are then empty.
    bool nullGrid = false;

    GridData() = default;
    // The bookkeeping is that of a fresh dictionary filled by one add per pair.
    explicit GridData(std::vector<std::pair<int32_t, int32_t>> pairs);

    // Bucket count of a fresh dictionary after `count` single adds (0 while it has no storage).
    static int32_t hashSizeAfterAdds(std::size_t count);

    bool operator==(const GridData&) const = default;
};

} // namespace Quirn::Common
