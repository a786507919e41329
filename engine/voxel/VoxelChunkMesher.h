#pragma once
#include "engine/geometry/Mesh.h"
#include "engine/voxel/VoxelMeshBuilder.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// One cube of a chunk: its centre in the chunk's frame and the texture coordinate its faces sample.
struct ChunkVoxel {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
};

// Builds the mesh of a chunk of equal cubes (one flat colour each, given by a texture coordinate).
// When the cubes sit on a lattice of their own size (neighbours touching) in a box of at most 64 cubes
// a side, only the faces that look into empty space are made, and neighbouring faces of one colour in
// one plane merge into one quad: the work follows the chunk's voxels and surface, not its box. Cubes
// anywhere else are drawn whole, 24 vertices each. Vertices carry position, normal, the texture
// coordinate and the face shading as colour; front faces wind clockwise; indices are 32-bit.
//
// The mesher keeps its scratch buffers, and the mesh keeps its arrays' capacity, so rebuilding a
// chunk allocates nothing once both have seen a chunk that size.
class VoxelChunkMesher {
public:
    static constexpr int kMaxEdge = 64;

    explicit VoxelChunkMesher(float voxelSize = 0.88f, VoxelShading shading = {});

    // Replaces the mesh's contents with the chunk's surface and marks it changed.
    void build(std::span<const ChunkVoxel> voxels, Mesh& mesh);

    // Whether the last build found the lattice (false: whole cubes were drawn).
    bool lastBuildMerged() const { return lastMerged_; }

    // After a merged build: the cube corners that can lie on the chunk's convex hull (the outer
    // corners of the first and last cube of every row), each once. A convex collider made from these
    // is the same as one made from the whole mesh, for a fraction of the points.
    void hullPoints(std::vector<glm::vec3>& points);

private:
    struct Quad {
        std::uint8_t direction; // 0..5: +x, -x, +y, -y, +z, -z
        std::uint8_t slice, bit, row, width, height;
        std::uint16_t colour;
    };

    bool placeOnLattice(std::span<const ChunkVoxel> voxels);
    std::uint16_t colourOf(glm::vec2 uv);
    void fillRows();
    void findQuads();
    void mergeSlice(int direction, int slice, int rows);
    static void resizeArrays(Mesh& mesh, std::size_t quads);
    void writeQuads(Mesh& mesh) const;
    void writeCubes(std::span<const ChunkVoxel> voxels, Mesh& mesh) const;
    void thinAlong(int axis, int firstCount, int secondCount, int first, int second);
    std::uint16_t colourAt(int x, int y, int z) const {
        return cellColour_[static_cast<std::size_t>(x + size_.x * (y + size_.y * z))];
    }

    float voxelSize_;
    float shade_[6]; // per direction
    bool lastMerged_ = false;

    // Scratch, kept between builds.
    glm::vec3 origin_{0.0f};
    glm::ivec3 low_{0}, size_{0};
    std::vector<glm::ivec3> cells_;
    std::vector<std::uint16_t> voxelColour_;
    std::vector<glm::vec2> palette_;
    std::vector<std::uint16_t> cellColour_;
    std::vector<std::uint64_t> rowsAlongX_; // [y * size.z + z]: bit x set where a cube is
    std::vector<std::uint64_t> rowsAlongZ_; // [x * size.y + y]: bit z set where a cube is
    std::vector<std::uint64_t> faceMask_;
    std::vector<Quad> quads_;
    std::vector<glm::ivec3> corners_;
    std::vector<int> lineLow_, lineHigh_;
};

} // namespace engine
