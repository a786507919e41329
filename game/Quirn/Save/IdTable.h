#pragma once
// Record id -> index, for the parser's objects and libraries. A save file holds a handful of ids, kept in
// a flat list that a read clears without freeing; past that the ids go to a hash map, so a stream of many
// records costs no more per id than a map does.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quirn::Common {

class IdTable {
public:
    static constexpr std::size_t flatLimit = 32;

    // False (and nothing changes) when `id` is already in the table.
    bool insert(int32_t id, uint32_t index) {
        if (find(id)) {
            return false;
        }
        if (flat_.size() < flatLimit) {
            flat_.emplace_back(id, index);
        } else {
            spilled_.emplace(id, index);
        }
        return true;
    }

    const uint32_t* find(int32_t id) const {
        for (const auto& [key, index] : flat_) {
            if (key == id) {
                return &index;
            }
        }
        if (spilled_.empty()) {
            return nullptr;
        }
        auto found = spilled_.find(id);
        return found == spilled_.end() ? nullptr : &found->second;
    }

    void clear() {
        flat_.clear();
        spilled_.clear();
    }

    // A large stream's buckets are not worth keeping for the next small one.
    void trim() {
        if (spilled_.bucket_count() > 64) {
            spilled_ = {};
        }
    }

private:
    std::vector<std::pair<int32_t, uint32_t>> flat_;
    std::unordered_map<int32_t, uint32_t> spilled_;
};

} // namespace Quirn::Common
