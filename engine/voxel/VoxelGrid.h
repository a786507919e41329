#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A dense box of voxels, each a palette index (0 = empty). Reads outside the box give 0, so neighbour
// tests at the edges need no special cases.
class VoxelGrid {
public:
    VoxelGrid() = default;
    explicit VoxelGrid(glm::ivec3 size);

    glm::ivec3 size() const { return size_; }
    bool contains(glm::ivec3 cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.z >= 0 && cell.x < size_.x && cell.y < size_.y && cell.z < size_.z;
    }
    std::uint8_t at(glm::ivec3 cell) const { return contains(cell) ? cells_[indexOf(cell)] : 0; }
    bool filled(glm::ivec3 cell) const { return at(cell) != 0; }
    // Writes outside the box are ignored.
    void set(glm::ivec3 cell, std::uint8_t paletteIndex) {
        if (contains(cell)) cells_[indexOf(cell)] = paletteIndex;
    }
    std::size_t filledCount() const;

private:
    std::size_t indexOf(glm::ivec3 cell) const {
        return (static_cast<std::size_t>(cell.y) * size_.z + cell.z) * size_.x + cell.x;
    }

    glm::ivec3 size_{0};
    std::vector<std::uint8_t> cells_;
};

} // namespace engine
