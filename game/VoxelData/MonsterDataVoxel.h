#pragma once
#include "VoxelData/VoxelData.h"

#include <utility>
#include <vector>

namespace Quirn::Common {

// One chunk of a monster: its voxels in the order the chunk collected them.
struct MonsterDataVoxel {
    std::vector<VoxelData> voxelData;

    MonsterDataVoxel() = default;
    // Takes the list over rather than copying it.
    explicit MonsterDataVoxel(std::vector<VoxelData> list) : voxelData(std::move(list)) {}

    friend bool operator==(const MonsterDataVoxel&, const MonsterDataVoxel&) = default;
};

} // namespace Quirn::Common
