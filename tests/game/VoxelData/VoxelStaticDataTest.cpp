#include "VoxelData/VoxelStaticData.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

namespace {

// Every face lies on its side of the cube and winds so that (b − a) × (c − a) points out of it,
// the engine's front-face rule.
TEST(VoxelStaticData, EachFaceSitsOnItsSideAndFacesOutwards) {
    const glm::vec3 outwards[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            const glm::vec3 v = VoxelStaticData::vertices[4 * face + corner];
            EXPECT_EQ(glm::abs(v), glm::vec3(VoxelStaticData::kHalfSize)) << face;
            EXPECT_FLOAT_EQ(glm::dot(v, outwards[face]), VoxelStaticData::kHalfSize) << face;
        }
        for (int triangle = 0; triangle < 2; ++triangle) {
            const auto* index = &VoxelStaticData::triangles[6 * face + 3 * triangle];
            for (int i = 0; i < 3; ++i) EXPECT_EQ(index[i] / 4, static_cast<unsigned>(face));
            const glm::vec3 a = VoxelStaticData::vertices[index[0]], b = VoxelStaticData::vertices[index[1]],
                            c = VoxelStaticData::vertices[index[2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), outwards[face]), 0.0f) << face;
        }
    }
}

} // namespace
