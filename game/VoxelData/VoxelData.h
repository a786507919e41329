#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <utility>
#include <vector>

namespace Quirn::Common {

// One voxel of a monster chunk, as documents and save files hold it.
struct VoxelData {
    // Where the voxel's chunk stood (world space) when the record was made; a chunk rebuilt from a
    // document is placed here.
    glm::vec3 ParentPosition{0.0f};
    // The voxel's centre in its chunk's local frame.
    glm::vec3 Position{0.0f};
    // Texture coordinates; only the first is used, so a voxel is one flat colour.
    std::vector<glm::vec2> UV;
    bool active = false;

    // Other writers may leave "UV" out: such voxels are drawn in this palette cell.
    static constexpr glm::vec2 kDefaultUV{0.5f / 16.0f, 0.5f / 16.0f};

    VoxelData() = default;
    VoxelData(const glm::vec3& newParentPosition, const glm::vec3& position, std::vector<glm::vec2> newUV,
              bool newActive)
        : ParentPosition(newParentPosition), Position(position), UV(std::move(newUV)), active(newActive) {}

    void Disable() { active = false; }

    // The coordinate the voxel is drawn with.
    glm::vec2 colorUV() const { return UV.empty() ? kDefaultUV : UV.front(); }

    friend bool operator==(const VoxelData&, const VoxelData&) = default;
};

} // namespace Quirn::Common
