/*
 * Allocates the dense cell store, clamping negative edges to zero so that such a box is merely
 * empty, and counts non-zero cells.
 */
#include "engine/voxel/VoxelGrid.h"

#include <algorithm>

namespace engine {

VoxelGrid::VoxelGrid(glm::ivec3 size) : size_(glm::max(size, glm::ivec3(0))) {
    cells_.assign(static_cast<std::size_t>(size_.x) * size_.y * size_.z, 0);
}

std::size_t VoxelGrid::filledCount() const {
    return static_cast<std::size_t>(std::count_if(cells_.begin(), cells_.end(), [](std::uint8_t v) { return v != 0; }));
}

} // namespace engine
