#include "engine/voxel/VoxelChunkMesher.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// How far (in cube sizes) a centre may sit from its lattice point and still count as on it.
constexpr float kLatticeTolerance = 1e-3f;
// Lattice steps from the first cube beyond which a chunk is not meshed on the lattice.
constexpr float kFarthest = 1e6f;

// The nearest whole number, without the library call floor is on plain x86-64: adding and taking away
// 1.5 × 2^23 leaves it, for |v| < 2^22.
inline float nearest(float v) {
    constexpr float kShift = 12582912.0f;
    return (v + kShift) - kShift;
}

// Per direction (+x, -x, +y, -y, +z, -z): the axis a slice is cut along, the axis of a row's bits and
// the axis its rows run along. Rows always hold the bits of the occupancy rows that serve them.
struct DirectionAxes {
    int sliceAxis, bitAxis, rowAxis;
    int sign;
    bool reversed; // bit × row points into the face: wind the other way round
};
constexpr DirectionAxes kAxes[6] = {
    {0, 2, 1, +1, true},  {0, 2, 1, -1, false}, // x faces: bits along z, rows along y (z × y = -x)
    {1, 0, 2, +1, true},  {1, 0, 2, -1, false}, // y faces: bits along x, rows along z (x × z = -y)
    {2, 0, 1, +1, false}, {2, 0, 1, -1, true},  // z faces: bits along x, rows along y (x × y = +z)
};

std::uint64_t runMask(int first, int width) {
    const std::uint64_t bits = width >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << width) - 1;
    return bits << first;
}

// The unit cube, four corners per face in the order +x, -x, +y, -y, +z, -z (signs of half a side),
// each face wound so that (b − a) × (c − a) points out of it.
constexpr float kCubeCorners[6][4][3] = {
    {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},     {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
};

glm::vec3 normalOf(int direction) {
    glm::vec3 normal{0.0f};
    normal[kAxes[direction].sliceAxis] = static_cast<float>(kAxes[direction].sign);
    return normal;
}

} // namespace

VoxelChunkMesher::VoxelChunkMesher(float voxelSize, VoxelShading shading) : voxelSize_(voxelSize) {
    shade_[0] = shade_[1] = shading.sideX;
    shade_[2] = shading.top;
    shade_[3] = shading.bottom;
    shade_[4] = shade_[5] = shading.sideZ;
}

void VoxelChunkMesher::build(std::span<const ChunkVoxel> voxels, Mesh& mesh) {
    // The arrays are resized to the new counts rather than cleared: shrinking costs nothing and
    // growing only initialises the new tail, which is then overwritten anyway.
    mesh.subMeshes.clear();
    lastMerged_ = !voxels.empty() && placeOnLattice(voxels);
    if (lastMerged_) {
        fillRows();
        findQuads();
        resizeArrays(mesh, quads_.size());
        writeQuads(mesh);
        const glm::vec3 low = origin_ + (glm::vec3(low_) - 0.5f) * voxelSize_;
        mesh.markChanged(Bounds::fromMinMax(low, low + glm::vec3(size_) * voxelSize_));
    } else {
        resizeArrays(mesh, voxels.size() * 6);
        writeCubes(voxels, mesh);
        mesh.markChanged();
    }
}

void VoxelChunkMesher::resizeArrays(Mesh& mesh, std::size_t quads) {
    mesh.vertices.resize(quads * 4);
    mesh.normals.resize(quads * 4);
    mesh.uv.resize(quads * 4);
    mesh.colors.resize(quads * 4);
    mesh.indices.resize(quads * 6);
}

bool VoxelChunkMesher::placeOnLattice(std::span<const ChunkVoxel> voxels) {
    origin_ = voxels.front().position;
    const float inverse = 1.0f / voxelSize_;
    cells_.resize(voxels.size());
    voxelColour_.resize(voxels.size());
    palette_.clear();
    glm::ivec3 low(std::numeric_limits<int>::max()), high(std::numeric_limits<int>::min());
    // Checked every few cubes rather than at each: the loop then has few branches to mispredict.
    bool onLattice = true;
    for (std::size_t i = 0; i < voxels.size(); ++i) {
        if ((i & 15) == 15 && !onLattice) return false;
        const glm::vec3 steps = (voxels[i].position - origin_) * inverse;
        const glm::vec3 rounded(nearest(steps.x), nearest(steps.y), nearest(steps.z));
        const glm::vec3 off = glm::abs(steps - rounded);
        // Also refuses NaN, and positions too far out for the rounding or an int (their cell is unused).
        const bool near = (std::fabs(steps.x) < kFarthest) & (std::fabs(steps.y) < kFarthest) &
                          (std::fabs(steps.z) < kFarthest) & (off.x <= kLatticeTolerance) &
                          (off.y <= kLatticeTolerance) & (off.z <= kLatticeTolerance);
        onLattice &= near;
        const glm::ivec3 cell = near ? glm::ivec3(rounded) : glm::ivec3(0);
        cells_[i] = cell;
        low = glm::min(low, cell);
        high = glm::max(high, cell);
        // Chunks hold few colours, in runs: the last one is checked here, the rest by the lookup.
        const glm::vec2 uv = voxels[i].uv;
        voxelColour_[i] = !palette_.empty() && palette_.back() == uv ? static_cast<std::uint16_t>(palette_.size() - 1)
                                                                     : colourOf(uv);
    }
    if (!onLattice) return false;
    size_ = high - low + 1;
    low_ = low;
    return size_.x <= kMaxEdge && size_.y <= kMaxEdge && size_.z <= kMaxEdge;
}

std::uint16_t VoxelChunkMesher::colourOf(glm::vec2 uv) {
    for (std::size_t i = 0; i < palette_.size(); ++i)
        if (palette_[i] == uv) return static_cast<std::uint16_t>(i);
    if (palette_.size() == 0xFFFF) return 0; // more colours than cubes could have; share the first
    palette_.push_back(uv);
    return static_cast<std::uint16_t>(palette_.size() - 1);
}

void VoxelChunkMesher::fillRows() {
    rowsAlongX_.assign(static_cast<std::size_t>(size_.y) * size_.z, 0);
    rowsAlongZ_.assign(static_cast<std::size_t>(size_.x) * size_.y, 0);
    cellColour_.resize(static_cast<std::size_t>(size_.x) * size_.y * size_.z);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const glm::ivec3 c = cells_[i] - low_;
        std::uint64_t& along = rowsAlongX_[static_cast<std::size_t>(c.y * size_.z + c.z)];
        const std::uint64_t bit = std::uint64_t(1) << c.x;
        if (along & bit) continue; // a second cube in one place adds nothing to see; the first keeps its colour
        along |= bit;
        rowsAlongZ_[static_cast<std::size_t>(c.x * size_.y + c.y)] |= std::uint64_t(1) << c.z;
        cellColour_[static_cast<std::size_t>(c.x + size_.x * (c.y + size_.y * c.z))] = voxelColour_[i];
    }
}

void VoxelChunkMesher::findQuads() {
    quads_.clear();
    for (int direction = 0; direction < 6; ++direction) {
        const DirectionAxes& axes = kAxes[direction];
        const int slices = size_[axes.sliceAxis], rows = size_[axes.rowAxis];
        faceMask_.resize(static_cast<std::size_t>(rows));
        for (int slice = 0; slice < slices; ++slice) {
            const int next = slice + axes.sign;
            const bool nextInside = next >= 0 && next < slices;
            std::uint64_t any = 0;
            for (int row = 0; row < rows; ++row) {
                // A face shows where this slice has a cube and the next one (towards the face) has none.
                std::uint64_t here, there = 0;
                if (axes.sliceAxis == 0) { // rows along y, bits along z
                    here = rowsAlongZ_[static_cast<std::size_t>(slice * size_.y + row)];
                    if (nextInside) there = rowsAlongZ_[static_cast<std::size_t>(next * size_.y + row)];
                } else if (axes.sliceAxis == 1) { // rows along z, bits along x
                    here = rowsAlongX_[static_cast<std::size_t>(slice * size_.z + row)];
                    if (nextInside) there = rowsAlongX_[static_cast<std::size_t>(next * size_.z + row)];
                } else { // rows along y, bits along x
                    here = rowsAlongX_[static_cast<std::size_t>(row * size_.z + slice)];
                    if (nextInside) there = rowsAlongX_[static_cast<std::size_t>(row * size_.z + next)];
                }
                faceMask_[static_cast<std::size_t>(row)] = here & ~there;
                any |= faceMask_[static_cast<std::size_t>(row)];
            }
            if (any) mergeSlice(direction, slice, rows);
        }
    }
}

void VoxelChunkMesher::mergeSlice(int direction, int slice, int rows) {
    const DirectionAxes& axes = kAxes[direction];
    const bool oneColour = palette_.size() == 1;
    // Colours of this slice's cells, stepped through by bit and by row.
    const glm::ivec3 strides(1, size_.x, size_.x * size_.y);
    const std::uint16_t* sliceColours = cellColour_.data() + slice * strides[axes.sliceAxis];
    const int bitStride = strides[axes.bitAxis], rowStride = strides[axes.rowAxis];
    const auto colour = [&](int bit, int row) -> std::uint16_t {
        return oneColour ? 0 : sliceColours[bit * bitStride + row * rowStride];
    };
    for (int row = 0; row < rows; ++row) {
        std::uint64_t& mask = faceMask_[static_cast<std::size_t>(row)];
        while (mask) {
            const int bit = std::countr_zero(mask);
            const std::uint16_t c = colour(bit, row);
            int width = std::countr_one(mask >> bit);
            if (!oneColour)
                for (int w = 1; w < width; ++w)
                    if (colour(bit + w, row) != c) {
                        width = w;
                        break;
                    }
            const std::uint64_t run = runMask(bit, width);
            int height = 1;
            while (row + height < rows) {
                const std::uint64_t next = faceMask_[static_cast<std::size_t>(row + height)];
                if ((next & run) != run) break;
                bool same = true;
                for (int w = 0; same && !oneColour && w < width; ++w) same = colour(bit + w, row + height) == c;
                if (!same) break;
                ++height;
            }
            for (int h = 0; h < height; ++h) faceMask_[static_cast<std::size_t>(row + h)] &= ~run;
            quads_.push_back({static_cast<std::uint8_t>(direction), static_cast<std::uint8_t>(slice),
                              static_cast<std::uint8_t>(bit), static_cast<std::uint8_t>(row),
                              static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), c});
        }
    }
}

void VoxelChunkMesher::writeQuads(Mesh& mesh) const {
    // Per direction: where its planes start and the steps along slice, bit and row, in the chunk's frame.
    struct Frame {
        glm::vec3 slice, bit, row, normal;
        Color shade;
        bool reversed;
    };
    Frame frames[6];
    const glm::vec3 base = origin_ + (glm::vec3(low_) - 0.5f) * voxelSize_; // the low cell's low corner
    for (int direction = 0; direction < 6; ++direction) {
        const DirectionAxes& axes = kAxes[direction];
        Frame& frame = frames[direction];
        frame.slice = frame.bit = frame.row = glm::vec3(0.0f);
        frame.slice[axes.sliceAxis] = voxelSize_;
        frame.bit[axes.bitAxis] = voxelSize_;
        frame.row[axes.rowAxis] = voxelSize_;
        frame.normal = normalOf(direction);
        frame.shade = {shade_[direction], shade_[direction], shade_[direction], 1.0f};
        frame.reversed = axes.reversed;
    }
    glm::vec3* position = mesh.vertices.data();
    glm::vec3* normal = mesh.normals.data();
    glm::vec2* uv = mesh.uv.data();
    Color* colour = mesh.colors.data();
    std::uint32_t* index = mesh.indices.data();
    std::uint32_t first = 0;
    for (const Quad& quad : quads_) {
        const Frame& frame = frames[quad.direction];
        const float plane = static_cast<float>(quad.slice + (kAxes[quad.direction].sign > 0 ? 1 : 0));
        const glm::vec3 low = base + frame.slice * plane + frame.bit * float(quad.bit) + frame.row * float(quad.row);
        const glm::vec3 across = frame.bit * float(quad.width), up = frame.row * float(quad.height);
        position[0] = low;
        position[2] = low + across + up;
        position[1] = frame.reversed ? low + up : low + across;
        position[3] = frame.reversed ? low + across : low + up;
        const glm::vec2 faceUv = palette_[quad.colour];
        for (int k = 0; k < 4; ++k) {
            normal[k] = frame.normal;
            uv[k] = faceUv;
            colour[k] = frame.shade;
        }
        index[0] = first;
        index[1] = first + 1;
        index[2] = first + 2;
        index[3] = first + 2;
        index[4] = first + 3;
        index[5] = first;
        position += 4;
        normal += 4;
        uv += 4;
        colour += 4;
        index += 6;
        first += 4;
    }
}

void VoxelChunkMesher::hullPoints(std::vector<glm::vec3>& points) {
    points.clear();
    if (!lastMerged_) return;
    // Corners in lattice units from the low cell's low corner: 0..size on each axis.
    const int cx = size_.x + 1, cy = size_.y + 1, cz = size_.z + 1;
    // Along x: on each corner line (y, z) only the farthest-out corners of the rows around it count;
    // cubes between the first and last of a row lie between their corners, never on the hull.
    lineLow_.assign(static_cast<std::size_t>(cy * cz), std::numeric_limits<int>::max());
    lineHigh_.assign(static_cast<std::size_t>(cy * cz), -1);
    for (int y = 0; y < size_.y; ++y)
        for (int z = 0; z < size_.z; ++z) {
            const std::uint64_t row = rowsAlongX_[static_cast<std::size_t>(y * size_.z + z)];
            if (!row) continue;
            const int first = std::countr_zero(row), end = 64 - std::countl_zero(row);
            for (int dy = 0; dy < 2; ++dy)
                for (int dz = 0; dz < 2; ++dz) {
                    const auto line = static_cast<std::size_t>((y + dy) * cz + (z + dz));
                    lineLow_[line] = std::min(lineLow_[line], first);
                    lineHigh_[line] = std::max(lineHigh_[line], end);
                }
        }
    corners_.clear();
    for (int y = 0; y < cy; ++y)
        for (int z = 0; z < cz; ++z) {
            const auto line = static_cast<std::size_t>(y * cz + z);
            if (lineHigh_[line] < 0) continue;
            corners_.push_back({lineLow_[line], y, z});
            corners_.push_back({lineHigh_[line], y, z});
        }
    // Along y, then z: a corner between two others of its line is not on the hull either.
    thinAlong(1, cx, cz, 0, 2);
    thinAlong(2, cx, cy, 0, 1);
    const glm::vec3 base = origin_ + (glm::vec3(low_) - 0.5f) * voxelSize_;
    points.reserve(corners_.size());
    for (const glm::ivec3& corner : corners_) points.push_back(base + glm::vec3(corner) * voxelSize_);
}

// Keeps, of the corners on each line along `axis` (lines indexed by the other two axes, `first` with
// `firstCount` values and `second`), only the lowest and the highest.
void VoxelChunkMesher::thinAlong(int axis, int firstCount, int secondCount, int first, int second) {
    const auto line = [&](const glm::ivec3& c) { return static_cast<std::size_t>(c[first] * secondCount + c[second]); };
    lineLow_.assign(static_cast<std::size_t>(firstCount * secondCount), std::numeric_limits<int>::max());
    lineHigh_.assign(static_cast<std::size_t>(firstCount * secondCount), -1);
    for (const glm::ivec3& c : corners_) {
        lineLow_[line(c)] = std::min(lineLow_[line(c)], c[axis]);
        lineHigh_[line(c)] = std::max(lineHigh_[line(c)], c[axis]);
    }
    std::erase_if(corners_, [&](const glm::ivec3& c) { return c[axis] != lineLow_[line(c)] && c[axis] != lineHigh_[line(c)]; });
}

void VoxelChunkMesher::writeCubes(std::span<const ChunkVoxel> voxels, Mesh& mesh) const {
    const float half = voxelSize_ * 0.5f;
    std::size_t vertex = 0, index = 0;
    for (const ChunkVoxel& voxel : voxels) {
        for (int face = 0; face < 6; ++face) {
            const auto first = static_cast<std::uint32_t>(vertex);
            const glm::vec3 normal = normalOf(face);
            const Color colour{shade_[face], shade_[face], shade_[face], 1.0f};
            for (const auto& corner : kCubeCorners[face]) {
                mesh.vertices[vertex] = voxel.position + glm::vec3(corner[0], corner[1], corner[2]) * half;
                mesh.normals[vertex] = normal;
                mesh.uv[vertex] = voxel.uv;
                mesh.colors[vertex] = colour;
                ++vertex;
            }
            for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) mesh.indices[index++] = first + k;
        }
    }
}

} // namespace engine
