#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Which fragments touch which: built once from their bounding boxes, then searched after each break.
class FragmentGraph {
public:
    struct Box {
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
    };
    enum NodeFlags : std::uint8_t {
        Live = 1,     // still part of the structure (present and frozen)
        Anchored = 2, // held in place by the anchoring zone
    };

    // Fragments touch when their boxes are within `gap` of each other along every axis. A spatial
    // grid keeps this near linear in the number of fragments.
    static FragmentGraph build(std::span<const Box> boxes, float gap);

    std::size_t nodeCount() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
    std::size_t edgeCount() const { return neighbours_.size() / 2; }
    std::span<const std::uint32_t> neighbours(std::size_t node) const {
        return {neighbours_.data() + offsets_[node], neighbours_.data() + offsets_[node + 1]};
    }

    // Live nodes that no path through live nodes joins to a live anchored node, in index order.
    std::vector<std::uint32_t> disconnected(std::span<const std::uint8_t> flags) const;

private:
    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint32_t> neighbours_;
    mutable std::vector<std::uint32_t> seen_; // search stamps, so nothing is cleared between searches
    mutable std::vector<std::uint32_t> queue_;
    mutable std::uint32_t stamp_ = 0;
};

} // namespace engine
