#pragma once
// A monster's voxel document brought down to a small display model: cells of several voxels, each in
// the palette colour most of its voxels carry.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace monsterart {

using Rgb = std::array<std::uint8_t, 3>;

struct DisplayModel {
    int width = 0, height = 0, depth = 0; // cells along x, y, z
    int step = 1;                         // voxels of the document per cell edge
    std::vector<int> cells;               // colour index + 1 per cell (0: empty), x fastest, then z, then y
    std::vector<Rgb> colors;

    int at(int x, int y, int z) const { return cells[static_cast<std::size_t>((y * depth + z) * width + x)]; }
    int& at(int x, int y, int z) { return cells[static_cast<std::size_t>((y * depth + z) * width + x)]; }
};

struct Voxel {
    std::array<int, 3> cell; // document grid position
    Rgb color;
};

// Voxels in, at most `maxEdge` cells along the longest side out.
DisplayModel Reduce(const std::vector<Voxel>& voxels, int maxEdge);
// The model as a voxel model document (.vox.json) of that name.
std::string ToVoxelDocument(const DisplayModel& model, const std::string& name);
// A front view (from −z, as the boat sees the monster), lit from above, on a clear square: RGBA rows.
std::vector<std::uint8_t> Thumbnail(const DisplayModel& model, int size);

} // namespace monsterart
