/*
 * Holds a monster's voxels as a list of chunks, each with its own voxel list, and totals them on
 * request.
 */
#pragma once
#include "VoxelData/MonsterDataVoxel.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Quirn::Common {

// One monster: its chunks in chunk order.
struct MonsterData {
    std::vector<MonsterDataVoxel> voxelData;

    MonsterData() = default;
    explicit MonsterData(std::vector<MonsterDataVoxel> list) : voxelData(std::move(list)) {}

    std::size_t voxelCount() const {
        std::size_t count = 0;
        for (const MonsterDataVoxel& chunk : voxelData) count += chunk.voxelData.size();
        return count;
    }

    // Compares the chunks in order, so the same chunks in another order count as different.
    friend bool operator==(const MonsterData&, const MonsterData&) = default;
};

} // namespace Quirn::Common
