#include "VoxelData/VoxelStaticData.h"

namespace {

constexpr float h = VoxelStaticData::kHalfSize;

} // namespace

const std::array<glm::vec3, 24> VoxelStaticData::vertices = {{
    {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, // back, z = -h
    {h, -h, h},   {h, h, h},   {-h, h, h}, {-h, -h, h}, // front, z = +h
    {-h, -h, h},  {-h, h, h},  {-h, h, -h}, {-h, -h, -h}, // left, x = -h
    {h, -h, -h},  {h, h, -h},  {h, h, h},  {h, -h, h},  // right, x = +h
    {-h, h, -h},  {-h, h, h},  {h, h, h},  {h, h, -h},  // top, y = +h
    {h, -h, -h},  {h, -h, h},  {-h, -h, h}, {-h, -h, -h}, // bottom, y = -h
}};

const std::array<std::uint32_t, 36> VoxelStaticData::triangles = [] {
    std::array<std::uint32_t, 36> indices{};
    for (std::uint32_t face = 0; face < 6; ++face) {
        const std::uint32_t first = 4 * face;
        const std::uint32_t pattern[6] = {first, first + 1, first + 2, first + 2, first + 3, first};
        for (int i = 0; i < 6; ++i) indices[6 * face + i] = pattern[i];
    }
    return indices;
}();
