#pragma once
#include "engine/core/Math.h"
#include "engine/voxel/VoxelGrid.h"

#include <string>
#include <vector>

namespace engine {

// A named spot of a model ("ShootingPosition", "Engine"), in voxel units like the grid.
struct VoxelPoint {
    std::string name;
    std::string tag; // empty: leave the object's tag alone
    glm::vec3 position{0.0f};
};

// A static voxel model as read from its document: the grid, its colours and its named points.
struct VoxelModelData {
    std::string name;
    float voxelSize = 0.25f; // world units per voxel edge
    glm::vec3 pivot{0.0f};   // voxel-space point that becomes the model's local origin
    std::vector<Color> palette; // palette[i - 1] is the colour of grid value i
    VoxelGrid grid;
    std::vector<VoxelPoint> points;

    // A voxel-space point (cell corners are whole numbers) in the model's local units.
    glm::vec3 toLocal(const glm::vec3& voxelPoint) const { return (voxelPoint - pivot) * voxelSize; }
    Color colorOf(std::uint8_t paletteIndex) const {
        if (paletteIndex == 0 || paletteIndex > palette.size()) return Color::white();
        return palette[paletteIndex - 1];
    }
    const VoxelPoint* findPoint(const std::string& pointName) const {
        for (const VoxelPoint& point : points)
            if (point.name == pointName) return &point;
        return nullptr;
    }
};

} // namespace engine
