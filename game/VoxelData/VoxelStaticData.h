#pragma once
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

// The one cube every voxel is drawn with: half-size 0.44 (a voxel is 0.88 wide), four vertices per face
// in the order back, front, left, right, top, bottom, and two triangles per face.
struct VoxelStaticData {
    static constexpr float kHalfSize = 0.44f;
    static constexpr float kSize = 2.0f * kHalfSize;

    static const std::array<glm::vec3, 24> vertices;
    static const std::array<std::uint32_t, 36> triangles;
};
