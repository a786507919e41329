// Voxel meshing costs.
// - Static models: a boat-sized model (loaded per boat swap) and a large prop, to keep load-time
//   meshing far below a frame.
// - Monster chunks, each side by side with a reference in the same run (the sides alternate within
//   every iteration; each figure is the median of its batches):
//   G2  VoxelChunkMesher against a naive mesher (24 vertices and 36 indices per voxel, reused
//       buffers): speed ratio naive / ours (goal ≥ 2) and vertex fraction ours / naive (goal ≤ 0.25
//       from 250 voxels, ≤ 0.40 below: a normal and a colour per vertex cannot share corners of small
//       chunks), on compact, hollow and noisy chunks of 27, 250 and 1,000 voxels (and the least
//       fraction any layout with one vertex per corner could reach);
//   G4  the same builds against a memcpy of the bytes they read and write: time ratio ours / memcpy,
//       a yardstick printed with no goal (the frame's goal is what players feel).
#include "engine/storage/Resources.h"
#include "engine/voxel/VoxelChunkMesher.h"
#include "engine/voxel/VoxelDocument.h"
#include "engine/voxel/VoxelMeshBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

engine::VoxelModelData ellipsoidModel(float radius) {
    const std::string text = R"({"palette": {"a": "#ffffff", "b": "#ff0000"}, "shapes": [
        {"type": "ellipsoid", "center": [)" + std::to_string(radius) + "," + std::to_string(radius) + "," +
                             std::to_string(radius) + R"(], "radii": [)" + std::to_string(radius) + "," +
                             std::to_string(radius * 0.6f) + "," + std::to_string(radius) + R"(], "color": "a"},
        {"type": "box", "from": [0, 0, 0], "to": [)" + std::to_string(static_cast<int>(radius)) + R"(, 2, 200], "color": "b"}]})";
    return *engine::VoxelDocument::parse(text);
}

void BM_BuildMesh(benchmark::State& state) {
    const engine::VoxelModelData model = ellipsoidModel(static_cast<float>(state.range(0)));
    std::size_t triangles = 0;
    for (auto _ : state) {
        auto mesh = engine::VoxelMeshBuilder::build(model);
        triangles = mesh->triangleCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["voxels"] = static_cast<double>(model.grid.filledCount());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_BuildMesh)->Arg(8)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);

void BM_ParseAndBuildShippedBoat(benchmark::State& state) {
    const auto text = engine::Resources::loadContentFile("models/speedboat.vox.json");
    if (!text) {
        state.SkipWithError("no content/models/speedboat.vox.json");
        return;
    }
    for (auto _ : state) {
        auto model = engine::VoxelDocument::parse(*text);
        auto mesh = engine::VoxelMeshBuilder::build(*model);
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_ParseAndBuildShippedBoat)->Unit(benchmark::kMicrosecond);

// ---- monster chunks ----

using engine::ChunkVoxel;
using engine::Mesh;

constexpr float kSize = 0.88f;
const glm::vec2 kSkin{0.15625f, 0.90625f}, kBelly{0.40625f, 0.84375f}, kSpot{0.65625f, 0.21875f};

using Cell = std::tuple<int, int, int>;

std::vector<ChunkVoxel> toVoxels(const std::vector<std::pair<Cell, glm::vec2>>& cells) {
    std::vector<ChunkVoxel> voxels;
    for (const auto& [cell, uv] : cells) {
        const auto [x, y, z] = cell;
        voxels.push_back({glm::vec3(x, y, z) * kSize, uv});
    }
    return voxels;
}

// Every lattice cell within `reach` of the origin, nearest first (ties in a fixed order).
std::vector<Cell> cellsByDistance(int reach, std::mt19937* jitter = nullptr, float jitterAmount = 0) {
    std::vector<std::pair<float, Cell>> ranked;
    std::uniform_real_distribution<float> noise(-jitterAmount, jitterAmount);
    for (int x = -reach; x <= reach; ++x)
        for (int y = -reach; y <= reach; ++y)
            for (int z = -reach; z <= reach; ++z) {
                float distance = std::sqrt(float(x * x + y * y + z * z));
                if (jitter) distance += noise(*jitter);
                ranked.push_back({distance, {x, y, z}});
            }
    std::sort(ranked.begin(), ranked.end());
    std::vector<Cell> cells;
    for (const auto& entry : ranked) cells.push_back(entry.second);
    return cells;
}

// A solid ball: skin colour above the middle, belly colour below (chunks of a monster's side look so).
std::vector<ChunkVoxel> compactChunk(int voxels) {
    std::vector<std::pair<Cell, glm::vec2>> cells;
    for (const Cell& cell : cellsByDistance(8)) {
        if (static_cast<int>(cells.size()) == voxels) break;
        cells.push_back({cell, std::get<1>(cell) >= 0 ? kSkin : kBelly});
    }
    return toVoxels(cells);
}

// A one-voxel shell of a cube, filled layer by layer from the bottom (an open cup until it closes).
std::vector<ChunkVoxel> hollowChunk(int voxels) {
    int side = 3;
    while (6 * side * side - 12 * side + 8 < voxels) ++side;
    std::vector<std::pair<Cell, glm::vec2>> cells;
    for (int y = 0; y < side; ++y)
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) {
                const bool surface = x == 0 || y == 0 || z == 0 || x == side - 1 || y == side - 1 || z == side - 1;
                if (surface && static_cast<int>(cells.size()) < voxels) cells.push_back({{x, y, z}, kSkin});
            }
    return toVoxels(cells);
}

// A ball with a rough, pitted surface (distances jittered by up to 0.75 voxels) and a speckle of a
// second colour on 12 % of its voxels: the chunk a blast has chewed on.
std::vector<ChunkVoxel> noisyChunk(int voxels) {
    std::mt19937 random(12345u + static_cast<unsigned>(voxels));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::pair<Cell, glm::vec2>> cells;
    for (const Cell& cell : cellsByDistance(9, &random, 0.75f)) {
        if (static_cast<int>(cells.size()) == voxels) break;
        cells.push_back({cell, unit(random) < 0.12f ? kSpot : kSkin});
    }
    return toVoxels(cells);
}

// The reference: every voxel as a whole cube, 24 vertices and 36 indices, written by pointer into
// arrays sized once for the whole chunk (no per-element growth checks).
void naiveMesh(const std::vector<ChunkVoxel>& voxels, Mesh& mesh) {
    static constexpr float kCorners[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}},
        {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},     {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}};
    static constexpr float kNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    static constexpr float kShade[6] = {0.85f, 0.85f, 1.0f, 0.6f, 0.75f, 0.75f};
    static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    const std::size_t vertexCount = voxels.size() * 24;
    mesh.vertices.resize(vertexCount);
    mesh.normals.resize(vertexCount);
    mesh.uv.resize(vertexCount);
    mesh.colors.resize(vertexCount);
    mesh.indices.resize(voxels.size() * 36);
    glm::vec3* position = mesh.vertices.data();
    glm::vec3* normal = mesh.normals.data();
    glm::vec2* uv = mesh.uv.data();
    engine::Color* color = mesh.colors.data();
    std::uint32_t* index = mesh.indices.data();
    std::uint32_t first = 0;
    const float half = kSize * 0.5f;
    for (const ChunkVoxel& voxel : voxels)
        for (int face = 0; face < 6; ++face) {
            const glm::vec3 faceNormal(kNormals[face][0], kNormals[face][1], kNormals[face][2]);
            const engine::Color shade{kShade[face], kShade[face], kShade[face], 1.0f};
            for (const auto& corner : kCorners[face]) {
                *position++ = voxel.position + glm::vec3(corner[0], corner[1], corner[2]) * half;
                *normal++ = faceNormal;
                *uv++ = voxel.uv;
                *color++ = shade;
            }
            for (std::uint32_t k : kQuad) *index++ = first + k;
            first += 4;
        }
    mesh.markChanged();
}

std::size_t bytesOf(const Mesh& mesh) {
    return mesh.vertices.size() * (sizeof(glm::vec3) * 2 + sizeof(glm::vec2) + sizeof(engine::Color)) +
           mesh.indices.size() * sizeof(std::uint32_t);
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Runs each side `repeat` times per batch, the sides in turn within every iteration, and reports
// each side's median per call.
template <class... Sides>
std::array<double, sizeof...(Sides)> alternate(benchmark::State& state, int repeat, Sides&&... sides) {
    std::array<std::vector<double>, sizeof...(Sides)> times;
    const auto time = [repeat](auto&& call) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeat; ++i) call();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeat;
    };
    for (auto _ : state) {
        std::size_t side = 0;
        ((times[side++].push_back(time(sides))), ...);
    }
    std::array<double, sizeof...(Sides)> medians;
    for (std::size_t side = 0; side < medians.size(); ++side) medians[side] = median(times[side]);
    return medians;
}

// Enough calls per batch that a batch takes tens of microseconds.
int repeatFor(int voxels) { return std::max(4, 40'000 / voxels); }

using ChunkMaker = std::vector<ChunkVoxel> (*)(int);

std::size_t distinctPositions(const Mesh& mesh) {
    std::set<std::tuple<float, float, float>> positions;
    for (const glm::vec3& position : mesh.vertices) positions.insert({position.x, position.y, position.z});
    return positions.size();
}

void BM_G2_ChunkMesh(benchmark::State& state, ChunkMaker make) {
    const int size = static_cast<int>(state.range(0));
    const std::vector<ChunkVoxel> voxels = make(size);
    engine::VoxelChunkMesher mesher;
    Mesh ours, naive;
    mesher.build(voxels, ours);
    naiveMesh(voxels, naive);
    const auto [oursTime, naiveTime] = alternate(
        state, repeatFor(size), [&] { mesher.build(voxels, ours); }, [&] { naiveMesh(voxels, naive); });
    state.counters["ours_us"] = oursTime * 1e6;
    state.counters["naive_us"] = naiveTime * 1e6;
    state.counters["ratio"] = naiveTime / oursTime;
    state.counters["goal"] = 2;
    state.counters["vertex_fraction"] = double(ours.vertexCount()) / double(naive.vertexCount());
    state.counters["vertex_goal"] = voxels.size() >= 250 ? 0.25 : 0.40;
    state.counters["voxels"] = static_cast<double>(voxels.size());
    // The floor for any layout with a vertex per corner: the distinct corner positions of our quads.
    // Where it is above the goal, sharing vertices (even ignoring normals and colours) cannot meet it.
    state.counters["corner_floor_fraction"] = double(distinctPositions(ours)) / double(naive.vertexCount());
}
BENCHMARK_CAPTURE(BM_G2_ChunkMesh, compact, compactChunk)->Arg(27)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_G2_ChunkMesh, hollow, hollowChunk)->Arg(27)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_G2_ChunkMesh, noisy, noisyChunk)->Arg(27)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_G4_ChunkMeshVersusMemcpy(benchmark::State& state, ChunkMaker make) {
    const int size = static_cast<int>(state.range(0));
    const std::vector<ChunkVoxel> voxels = make(size);
    engine::VoxelChunkMesher mesher;
    Mesh ours;
    mesher.build(voxels, ours);
    // The yardstick moves what the build moves: the cubes it reads and the mesh it writes.
    const std::size_t bytes = voxels.size() * sizeof(ChunkVoxel) + bytesOf(ours);
    std::vector<char> from(bytes, 1), to(bytes, 0);
    const auto [oursTime, copyTime] = alternate(
        state, repeatFor(size), [&] { mesher.build(voxels, ours); },
        [&] {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
        });
    state.counters["ours_us"] = oursTime * 1e6;
    state.counters["memcpy_us"] = copyTime * 1e6;
    state.counters["ratio"] = oursTime / copyTime;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_G4_ChunkMeshVersusMemcpy, compact, compactChunk)->Arg(27)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_G4_ChunkMeshVersusMemcpy, hollow, hollowChunk)->Arg(27)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_G4_ChunkMeshVersusMemcpy, noisy, noisyChunk)->Arg(27)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
