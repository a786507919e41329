#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Which fragments touch which, worked out once from their surfaces, then searched after each break.
class FragmentGraph {
public:
    struct Box {
        glm::vec3 low{0.0f};
        glm::vec3 high{0.0f};
    };
    // One triangle of a fragment's surface, in the space all fragments share.
    struct Triangle {
        glm::vec3 a{0.0f}, b{0.0f}, c{0.0f};
        std::uint32_t fragment = 0;
    };
    enum NodeFlags : std::uint8_t {
        Live = 1,     // still part of the structure (present and frozen)
        Anchored = 2, // held in place by the anchoring zone
    };

    // Fragments touch when they share a face: two of their triangles lie in one plane (within
    // `tolerance`) and overlap there by more than `tolerance` across. Meeting along an edge or at a
    // corner is not touching, and neither is lying inside another's bounding box. Triangles are
    // grouped by plane and swept along it, so the work stays near linear in the triangle count.
    static FragmentGraph fromTriangles(std::span<const Triangle> triangles, std::size_t fragmentCount, float tolerance);

    std::size_t nodeCount() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }
    std::size_t edgeCount() const { return neighbours_.size() / 2; }
    std::span<const std::uint32_t> neighbours(std::size_t node) const {
        return {neighbours_.data() + offsets_[node], neighbours_.data() + offsets_[node + 1]};
    }

    // Live nodes that no path through live nodes joins to a live anchored node, in index order.
    std::vector<std::uint32_t> disconnected(std::span<const std::uint8_t> flags) const;

private:
    friend class FragmentGraphBuilder;
    void setEdges(std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges, std::size_t nodes);

    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint32_t> neighbours_;
    mutable std::vector<std::uint32_t> seen_; // search stamps, so nothing is cleared between searches
    mutable std::vector<std::uint32_t> queue_;
    mutable std::uint32_t stamp_ = 0;
};

} // namespace engine
