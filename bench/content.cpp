// The content module's hot paths: the record codec on a monster-shaped document (against the bare
// JSON parse in the same run) and template instantiation.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Records.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/JsonReader.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The innermost record of the test document. describe() ties each member to its JSON name, which
// is how the codec finds it.
struct BenchVoxel {
    glm::vec3 ParentPosition{0.0f};
    glm::vec3 Position{0.0f};
    std::vector<glm::vec2> UV;
    bool active = false;
    static void describe(engine::Fields<BenchVoxel>& f) {
        f.field("ParentPosition", &BenchVoxel::ParentPosition);
        f.field("Position", &BenchVoxel::Position);
        f.field("UV", &BenchVoxel::UV);
        f.field("active", &BenchVoxel::active);
    }
};

struct BenchChunk {
    std::vector<BenchVoxel> voxelData;
    static void describe(engine::Fields<BenchChunk>& f) { f.field("voxelData", &BenchChunk::voxelData); }
};

// Monster and chunk both name their list "voxelData", so the JSON nests two levels of the same
// key: chunks outside, voxels inside.
struct BenchMonster {
    std::vector<BenchChunk> voxelData;
    static void describe(engine::Fields<BenchMonster>& f) { f.field("voxelData", &BenchMonster::voxelData); }
};

// Gives the template benchmark a component with a plain value and a reference to fill.
class BenchMover : public engine::Component {
public:
    float speed = 1.0f;
    engine::Ref<engine::Transform> target;
    static void describe(engine::Fields<BenchMover>& f) {
        f.field("speed", &BenchMover::speed);
        f.field("target", &BenchMover::target);
    }
};

// Chunks of 250 voxels on a unit grid, as the monster documents are laid out.
BenchMonster monster(int voxels) {
    // The fixed seed makes equal sizes give equal documents, so ParseOnly and ParseAndReadRecord
    // work on the same text.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uv(0.0f, 1.0f);
    BenchMonster made;
    for (int i = 0; i < voxels; ++i) {
        // True for i = 0 as well, so back() below has a chunk to return. 600 voxels give chunks of
        // 250, 250 and 100.
        if (i % 250 == 0) made.voxelData.emplace_back();
        BenchVoxel voxel;
        // The divisions are done on integers before the cast, which keeps the voxels on grid
        // steps. For i = 400 this gives (1, 1, 0.5).
        voxel.ParentPosition = {static_cast<float>(i % 7), static_cast<float>(i / 49 % 7), static_cast<float>(i / 343) * 0.5f};
        voxel.Position = voxel.ParentPosition + glm::vec3(0.5f, 0.25f, 0.125f);
        voxel.UV = {{uv(random), uv(random)}};
        voxel.active = true;
        made.voxelData.back().voxelData.push_back(voxel);
    }
    return made;
}

// The baseline for ParseAndReadRecord: the text is built before the loop, so only the parse is
// timed.
void ParseOnly(benchmark::State& state) {
    const std::string text = engine::writeRecordJson(monster(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonReader::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ParseAndReadRecord(benchmark::State& state) {
    const std::string text = engine::writeRecordJson(monster(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // A new context for each pass keeps messages of one read from piling up in the next.
        // Making it is part of the measured time.
        engine::ErrorContext errors(engine::ReadMode::Lenient);
        benchmark::DoNotOptimize(engine::readRecordJson<BenchMonster>(text, errors));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void WriteRecord(benchmark::State& state) {
    const BenchMonster data = monster(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = engine::writeRecordJson(data);
        // The size is known only once the text is written, so the bytes are summed here instead of
        // computed from the iterations as in the two read benchmarks.
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// One instance made and removed per iteration; the frame lets the world drop the removed components.
void InstantiateTemplate(benchmark::State& state) {
    engine::World world;
    engine::ErrorContext errors(engine::ReadMode::Strict, "bench template");
    // The root's target names the child with the id "sign", which comes later in the text, so the
    // template holds a reference between its own objects besides plain values.
    const auto source = engine::Template::parse(R"({"root":{"id":"root","name":"Gate","components":[{"type":"BenchMover","target":"#sign"}],
        "children":[{"id":"sign","name":"Sign","position":[0,2,0],"components":[{"type":"BenchMover","speed":2}]},
                    {"name":"Left","position":[-1,0,0]},{"name":"Right","position":[1,0,0]}]}})",
                                                errors);
    // Without a template there is nothing to instantiate, so the benchmark is reported as failed
    // with the collected messages.
    if (!source) {
        state.SkipWithError(errors.message().c_str());
        return;
    }
    for (auto _ : state) {
        engine::GameObject& made = engine::instantiate(*source);
        engine::destroy(made);
        world.frame(0.016);
    }
}

// The argument is the number of voxels: 10000 make 40 chunks and 50000 make 200.
BENCHMARK(ParseOnly)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseAndReadRecord)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteRecord)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(InstantiateTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

// The name has to match the "type" used in the template text of InstantiateTemplate.
ENGINE_COMPONENT(BenchMover, "BenchMover");
