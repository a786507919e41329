/*
 * Compares the merged mesh of a voxel chunk with a brute-force list of its visible faces. Tests
 * describe chunks as maps from lattice cells to colours, turn them into voxel positions, build a
 * mesh, and have each quad broken up again into unit faces. Others cover the fallback for
 * positions off the lattice, the reuse of the mesh arrays, and the reduced point set for the
 * convex hull. The expected faces are worked out from the cells alone, so they don't depend on how
 * the mesher merges.
 */
#include "engine/voxel/VoxelChunkMesher.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <set>
#include <tuple>

namespace {

using engine::ChunkVoxel;
using engine::Mesh;
using engine::VoxelChunkMesher;

constexpr float kSize = 0.88f;
const glm::vec2 kRed{0.1f, 0.1f}, kBlue{0.7f, 0.3f}, kGreen{0.3f, 0.9f};

using Cell = std::tuple<int, int, int>;

// Positions are cube centres, one edge length apart. The offset moves the whole lattice, so the
// mesher can't count on a cube at the world origin.
std::vector<ChunkVoxel> voxelsAt(const std::map<Cell, glm::vec2>& cells, glm::vec3 offset = {}) {
    std::vector<ChunkVoxel> voxels;
    for (const auto& [cell, uv] : cells) {
        const auto [x, y, z] = cell;
        voxels.push_back({offset + glm::vec3(x, y, z) * kSize, uv});
    }
    return voxels;
}

// A unit face of the lattice: the cube it belongs to and the direction it looks (0..5 = +x, -x, +y, -y, +z, -z).
using Face = std::tuple<int, int, int, int>;
// The order has to match the direction numbers in Face, since the index into this table is used as
// the direction.
const glm::ivec3 kSteps[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Returns -1 for a normal that is not along an axis, which the caller treats as a failure.
int directionOf(glm::vec3 normal) {
    for (int d = 0; d < 6; ++d)
        if (glm::length(normal - glm::vec3(kSteps[d])) < 1e-4f) return d;
    return -1;
}

// Checks the mesh covers exactly the faces that look into empty space, each once, in its cube's colour,
// every triangle wound outwards; `offset` is where cell (0, 0, 0) is centred.
void expectExactSurface(const std::map<Cell, glm::vec2>& cells, const Mesh& mesh, glm::vec3 offset = {}) {
    std::map<Face, glm::vec2> exposed;
    for (const auto& [cell, uv] : cells) {
        const auto [x, y, z] = cell;
        // A face is visible exactly when the neighbouring cell in that direction is missing from
        // the map. Walls of closed cavities count too.
        for (int d = 0; d < 6; ++d)
            if (!cells.count({x + kSteps[d].x, y + kSteps[d].y, z + kSteps[d].z})) exposed[{x, y, z, d}] = uv;
    }
    ASSERT_EQ(mesh.indices.size() % 6, 0u);
    std::set<Face> covered;
    for (std::size_t q = 0; q < mesh.indices.size(); q += 6) {
        const std::uint32_t* index = &mesh.indices[q];
        const glm::vec3 a = mesh.vertices[index[0]], b = mesh.vertices[index[1]], c = mesh.vertices[index[2]];
        const glm::vec3 normal = mesh.normals[index[0]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), normal), 0.0f) << "wound inwards";
        const int d = directionOf(normal);
        // A failed assert leaves only this helper, not the test that called it. It also keeps -1
        // from being used as an index below.
        ASSERT_GE(d, 0);
        // The quad's box in lattice units, pulled half a cube inwards to land on cube centres.
        glm::vec3 low(1e9f), high(-1e9f);
        for (int k = 0; k < 6; ++k) {
            low = glm::min(low, mesh.vertices[index[k]]);
            high = glm::max(high, mesh.vertices[index[k]]);
        }
        low = (low - offset) / kSize - glm::vec3(kSteps[d]) * 0.5f;
        high = (high - offset) / kSize - glm::vec3(kSteps[d]) * 0.5f;
        // A quad merged over cells 0..2 spans -0.5..2.5, so first is floor(0.001) = 0 and last is
        // floor(2.501) = 2. Across its plane low and high are both about 0, which gives 0 for
        // each. The small term absorbs rounding, and the max in the loops keeps at least one cell
        // per axis.
        const glm::ivec3 first = glm::ivec3(glm::floor(low + 0.5f + 1e-3f));
        const glm::ivec3 last = glm::ivec3(glm::floor(high - 0.5f + 1e-3f + 0.5f));
        for (int x = first.x; x <= std::max(first.x, last.x); ++x)
            for (int y = first.y; y <= std::max(first.y, last.y); ++y)
                for (int z = first.z; z <= std::max(first.z, last.z); ++z) {
                    const Face face{x, y, z, d};
                    const auto found = exposed.find(face);
                    ASSERT_NE(found, exposed.end()) << "a quad covers a hidden face at " << x << "," << y << "," << z;
                    EXPECT_EQ(mesh.uv[index[0]], found->second) << "wrong colour";
                    // Inserting fails if another quad already covered this face, which catches
                    // overlaps.
                    EXPECT_TRUE(covered.insert(face).second) << "a face drawn twice";
                }
    }
    // Every covered face was found among the exposed ones and counted once, so equal sizes mean
    // that none is missing.
    EXPECT_EQ(covered.size(), exposed.size()) << "faces left uncovered";
}

std::map<Cell, glm::vec2> box(glm::ivec3 size, glm::vec2 uv) {
    std::map<Cell, glm::vec2> cells;
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            for (int z = 0; z < size.z; ++z) cells[{x, y, z}] = uv;
    return cells;
}

TEST(VoxelChunkMesher, ASolidBlockOfOneColourIsSixQuads) {
    VoxelChunkMesher mesher;
    Mesh mesh;
    const auto cells = box({3, 3, 3}, kRed);
    // The large z offset makes float rounding noticeable, and the cubes still have to snap to one
    // lattice.
    mesher.build(voxelsAt(cells, {1, 2, 400}), mesh);
    EXPECT_TRUE(mesher.lastBuildMerged());
    // Six quads with four vertices and two triangles each; quads share no corners, because their
    // normals differ.
    EXPECT_EQ(mesh.vertexCount(), 24u);
    EXPECT_EQ(mesh.triangleCount(), 12u);
    expectExactSurface(cells, mesh, {1, 2, 400});
    EXPECT_NEAR(mesh.bounds().extents.x, 1.5f * kSize, 1e-4f);
    // The middle of three cubes is one edge length from the first, hence 400 + 0.88.
    EXPECT_NEAR(mesh.bounds().center.z, 400.0f + kSize, 1e-3f);
}

TEST(VoxelChunkMesher, EveryChunkShapeGetsExactlyItsVisibleFaces) {
    engine::Rng random(7);
    std::vector<std::map<Cell, glm::vec2>> chunks;
    auto layered = box({5, 4, 6}, kRed); // a skin of one colour over a core of another
    for (auto& [cell, uv] : layered) {
        const auto [x, y, z] = cell;
        // Only cells with a neighbour on every side become blue, so the core must not show or
        // split any quad.
        if (x > 0 && x < 4 && y > 0 && y < 3 && z > 0 && z < 5) uv = kBlue;
    }
    chunks.push_back(layered);
    auto hollow = box({6, 6, 6}, kGreen); // a shell with a closed cavity inside
    for (int x = 1; x < 5; ++x)
        for (int y = 1; y < 5; ++y)
            for (int z = 1; z < 5; ++z) hollow.erase({x, y, z});
    chunks.push_back(hollow);
    for (int n = 0; n < 6; ++n) { // noise: random cubes and colours in a box, some detached
        std::map<Cell, glm::vec2> noisy;
        // Draws 40, 100, up to 340 cubes. Repeated cells overwrite each other, so the chunk may
        // hold fewer.
        for (int i = 0; i < 40 + 60 * n; ++i)
            noisy[{random.range(-3, 4), random.range(0, 5), random.range(-2, 6)}] =
                random.value() < 0.5f ? kRed : (random.value() < 0.5f ? kBlue : kGreen);
        chunks.push_back(noisy);
    }
    chunks.push_back(box({64, 1, 2}, kBlue)); // the widest box the lattice takes
    // One mesher and one mesh serve all chunks, so anything left over from the previous build
    // would show up as a wrong face.
    VoxelChunkMesher mesher;
    Mesh mesh;
    for (const auto& cells : chunks) {
        mesher.build(voxelsAt(cells, {-3, 0.5f, 7}), mesh);
        EXPECT_TRUE(mesher.lastBuildMerged());
        expectExactSurface(cells, mesh, {-3, 0.5f, 7});
    }
}

TEST(VoxelChunkMesher, AHitThatRemovesMiddleVoxelsOpensTheSurfaceThere) {
    auto cells = box({3, 3, 3}, kRed);
    cells.erase({1, 1, 1});
    // Removing the centre alone would leave a closed cavity; this second cell opens it to the top.
    cells.erase({1, 2, 1}); // a pit from the top into the centre
    VoxelChunkMesher mesher;
    Mesh mesh;
    mesher.build(voxelsAt(cells), mesh);
    expectExactSurface(cells, mesh);
}

TEST(VoxelChunkMesher, CubesOffTheirOwnLatticeAreDrawnWhole) {
    // A spacing of 1.0 is not a multiple of the edge 0.88, so these cubes share no lattice.
    const std::vector<ChunkVoxel> spaced = {{{0, 0, 0}, kRed}, {{1.0f, 0, 0}, kRed}, {{2.0f, 0, 0}, kBlue}};
    // Cells 0 and 64 make a box 65 wide, one more than the widest that still merges.
    const std::vector<ChunkVoxel> wide = {{{0, 0, 0}, kRed}, {{64 * kSize, 0, 0}, kRed}};
    VoxelChunkMesher mesher;
    Mesh mesh;
    for (const auto& voxels : {spaced, wide}) {
        mesher.build(voxels, mesh);
        EXPECT_FALSE(mesher.lastBuildMerged());
        // Drawn whole, each cube keeps all six faces: 24 vertices and 36 indices, with nothing
        // hidden or merged.
        EXPECT_EQ(mesh.vertexCount(), 24 * voxels.size());
        EXPECT_EQ(mesh.indices.size(), 36 * voxels.size());
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.vertices[mesh.indices[i]], b = mesh.vertices[mesh.indices[i + 1]],
                            c = mesh.vertices[mesh.indices[i + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.normals[mesh.indices[i]]), 0.0f);
        }
    }
    // Too far out to round to the lattice, or not a number at all.
    const std::vector<ChunkVoxel> far = {{{0, 0, 0}, kRed}, {{0, -1e8f * kSize, 0}, kRed}};
    // NaN compares false with everything, so it can slip through a range check that only looks for
    // values that are too large.
    const std::vector<ChunkVoxel> broken = {{{0, 0, 0}, kRed}, {{std::nanf(""), 0, 0}, kRed}};
    for (const auto& voxels : {far, broken}) {
        mesher.build(voxels, mesh);
        EXPECT_FALSE(mesher.lastBuildMerged());
        EXPECT_EQ(mesh.vertexCount(), 24 * voxels.size());
    }
    // An empty chunk has to clear the mesh, which still holds the 48 vertices of the build before.
    mesher.build({}, mesh);
    EXPECT_EQ(mesh.vertexCount(), 0u);
}

TEST(VoxelChunkMesher, RebuildingAChunkReusesTheMeshArrays) {
    const auto whole = box({4, 4, 4}, kRed);
    auto cells = whole;
    cells.erase({0, 3, 0});
    VoxelChunkMesher mesher;
    Mesh mesh;
    // The notched block comes first because it needs more quads than the whole one. The arrays are
    // then large enough for both later builds, and their addresses can stay the same.
    mesher.build(voxelsAt(cells), mesh);
    const auto* vertices = mesh.vertices.data();
    const auto* indices = mesh.indices.data();
    mesher.build(voxelsAt(whole), mesh);
    // Taken after the second build, so the third one alone has to raise it.
    const std::uint64_t version = mesh.version();
    mesher.build(voxelsAt(cells), mesh);
    EXPECT_EQ(mesh.vertices.data(), vertices);
    EXPECT_EQ(mesh.indices.data(), indices);
    EXPECT_GT(mesh.version(), version) << "the renderer and collider see the change";
    expectExactSurface(cells, mesh);
}

} // namespace

namespace {

// The convex hull from the few points is the hull of the whole mesh: in every direction the farthest
// point reaches exactly as far as the farthest mesh vertex (equal support functions, equal hulls).
TEST(VoxelChunkMesher, HullPointsSpanTheSameHullAsTheMeshWithFewerPoints) {
    engine::Rng random(3);
    std::map<Cell, glm::vec2> cells;
    for (int i = 0; i < 120; ++i) cells[{random.range(0, 6), random.range(0, 5), random.range(0, 7)}] = kRed;
    VoxelChunkMesher mesher;
    Mesh mesh;
    mesher.build(voxelsAt(cells, {2, 3, 400}), mesh);
    std::vector<glm::vec3> points;
    // Takes no mesh: the points belong to the mesher's last build, so build has to come first.
    mesher.hullPoints(points);
    // Fewer than half as many points as the mesh has vertices.
    EXPECT_LT(points.size() * 2, mesh.vertexCount());
    // Tuples are used because glm vectors have no ordering for a set.
    std::set<std::tuple<float, float, float>> unique;
    for (const glm::vec3& p : points) EXPECT_TRUE(unique.insert({p.x, p.y, p.z}).second) << "each point once";
    // The support function: the largest distance that any point of the set reaches along the
    // direction.
    const auto reach = [](const std::vector<glm::vec3>& set, glm::vec3 direction) {
        float best = -1e30f;
        for (const glm::vec3& p : set) best = std::max(best, glm::dot(p, direction));
        return best;
    };
    for (int i = 0; i < 300; ++i) {
        // The small shift keeps a draw of exactly zero from being normalized.
        const glm::vec3 direction = glm::normalize(glm::vec3(random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)) + 1e-3f);
        EXPECT_NEAR(reach(points, direction), reach(mesh.vertices, direction), 1e-3f);
    }
}

} // namespace
