// Building voxel model meshes: a boat-sized model (loaded per boat swap) and a large prop, to keep
// load-time meshing far below a frame.
#include "engine/storage/Resources.h"
#include "engine/voxel/VoxelDocument.h"
#include "engine/voxel/VoxelMeshBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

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

} // namespace
