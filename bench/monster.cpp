// The voxel monster's costs, each measured against a reference in the same run and printed as a ratio
// next to it (`ratio` ≥ `goal` for speed ratios, ≤ `goal` for time ratios; see each benchmark):
//   G1  decoding a monster document: our reader against simdjson On-Demand filling the same records.
// The two sides alternate within every iteration (A, B, A, B, ...), so machine noise hits both alike;
// each side's figure is the median of its runs.
#include "VoxelData/MonsterDocumentReader.h"
#include "VoxelData/MonsterDocumentWriter.h"
#include "engine/storage/Resources.h"

#include <glm/glm.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// simdjson's On-Demand front end is compiled for one kernel only, chosen from the compiler's target;
// the build targets plain x86-64, where that would be its scalar fallback. The reference is the
// AVX2 kernel instead (as simdjson is normally built), used only where the processor has AVX2.
#define SIMDJSON_BUILTIN_IMPLEMENTATION haswell
#pragma GCC push_options
#pragma GCC target("avx2,bmi,pclmul,lzcnt")
#include <simdjson.h>

using Quirn::Common::MonsterData;
using Quirn::Common::MonsterDataVoxel;
using Quirn::Common::VoxelData;

// The same records through simdjson On-Demand: no tree, fields looked up by name (they come in order,
// so each lookup is one step forward), numbers read as doubles.
namespace reference {

namespace ondemand = simdjson::ondemand;

float number(ondemand::value value) { return static_cast<float>(value.get_double().value()); }

glm::vec3 vector3(ondemand::value value) {
    ondemand::object object = value.get_object().value();
    const float x = number(object["x"].value());
    const float y = number(object["y"].value());
    const float z = number(object["z"].value());
    return {x, y, z};
}

void readVoxel(ondemand::value value, VoxelData& voxel) {
    ondemand::object object = value.get_object().value();
    voxel.ParentPosition = vector3(object["ParentPosition"].value());
    voxel.Position = vector3(object["Position"].value());
    for (auto element : object["UV"].get_array()) {
        ondemand::object uv = element.get_object().value();
        const float x = number(uv["x"].value());
        const float y = number(uv["y"].value());
        voxel.UV.emplace_back(x, y);
    }
    voxel.active = object["active"].get_bool().value();
}

MonsterData read(ondemand::parser& parser, const simdjson::padded_string& text) {
    MonsterData monster;
    ondemand::document document = parser.iterate(text).value();
    for (auto chunkValue : document["voxelData"].get_array()) {
        MonsterDataVoxel& chunk = monster.voxelData.emplace_back();
        for (auto voxelValue : chunkValue["voxelData"].get_array()) readVoxel(voxelValue.value(), chunk.voxelData.emplace_back());
    }
    return monster;
}

} // namespace reference

// Holds simdjson's parser and padded text; every simdjson call stays in this AVX2 region.
class ReferenceReader {
public:
    explicit ReferenceReader(const std::string& text);
    ~ReferenceReader();
    MonsterData read();

private:
    struct State;
    std::unique_ptr<State> state_;
};

struct ReferenceReader::State {
    explicit State(const std::string& text) : padded(text) {}
    simdjson::padded_string padded;
    simdjson::ondemand::parser parser;
};

ReferenceReader::ReferenceReader(const std::string& text) : state_(std::make_unique<State>(text)) {}
ReferenceReader::~ReferenceReader() = default;
MonsterData ReferenceReader::read() { return reference::read(state_->parser, state_->padded); }

bool referenceRuns() {
    const auto* haswell = simdjson::get_available_implementations()["haswell"];
    return haswell && haswell->supported_by_runtime_system();
}
#pragma GCC pop_options


using Quirn::Common::MonsterData;
using Quirn::Common::MonsterDataVoxel;
using Quirn::Common::MonsterDocumentReader;
using Quirn::Common::MonsterDocumentWriter;
using Quirn::Common::VoxelData;

namespace {

constexpr float kPitch = 0.88f;

// A monster-like document: an ellipsoid body of `voxels` voxels, 3×3×3-cell chunks as the bake tool
// makes them, chunk positions in world space near the fight area, palette UVs.
MonsterData syntheticMonster(int voxels) {
    const int radius = static_cast<int>(std::cbrt(voxels * 3.0 / (4.0 * 3.14159265 * 0.8))) + 2;
    std::vector<MonsterDataVoxel> chunks;
    int made = 0;
    for (int cx = -radius; cx < radius && made < voxels; cx += 3)
        for (int cy = -radius; cy < radius && made < voxels; cy += 3)
            for (int cz = -radius; cz < radius && made < voxels; cz += 3) {
                const glm::vec3 centre = glm::vec3(cx + 1, cy + 1, cz + 1) * kPitch + glm::vec3(0.0f, 20.0f, 400.0f);
                std::vector<VoxelData> list;
                for (int x = 0; x < 3; ++x)
                    for (int y = 0; y < 3; ++y)
                        for (int z = 0; z < 3; ++z) {
                            const glm::vec3 cell(cx + x, cy + y, cz + z);
                            const glm::vec3 scaled = cell / glm::vec3(1.0f, 0.8f, 1.0f);
                            if (glm::dot(scaled, scaled) > float(radius * radius) || made >= voxels) continue;
                            const int colour = (cx * 7 + cy * 3 + cz) & 255;
                            list.emplace_back(centre, glm::vec3(x - 1, y - 1, z - 1) * kPitch,
                                              std::vector<glm::vec2>{{((colour & 15) + 0.5f) / 16.0f,
                                                                      ((colour >> 4) + 0.5f) / 16.0f}},
                                              true);
                            ++made;
                        }
                if (!list.empty()) chunks.emplace_back(std::move(list));
            }
    return MonsterData(std::move(chunks));
}


bool sameBits(const MonsterData& a, const MonsterData& b) {
    if (a.voxelData.size() != b.voxelData.size()) return false;
    const auto bits = [](const glm::vec3& v) {
        return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                          std::bit_cast<std::uint32_t>(v.z)};
    };
    for (std::size_t c = 0; c < a.voxelData.size(); ++c) {
        const auto& left = a.voxelData[c].voxelData;
        const auto& right = b.voxelData[c].voxelData;
        if (left.size() != right.size()) return false;
        for (std::size_t v = 0; v < left.size(); ++v) {
            if (bits(left[v].ParentPosition) != bits(right[v].ParentPosition) ||
                bits(left[v].Position) != bits(right[v].Position) || left[v].active != right[v].active ||
                left[v].UV.size() != right[v].UV.size())
                return false;
            for (std::size_t i = 0; i < left[v].UV.size(); ++i)
                if (std::bit_cast<std::uint64_t>(left[v].UV[i]) != std::bit_cast<std::uint64_t>(right[v].UV[i]))
                    return false;
        }
    }
    return true;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Times `ours` and `reference` alternately and reports both medians and their ratio.
template <class Ours, class Reference>
void sideBySide(benchmark::State& state, Ours&& ours, Reference&& reference, double goal, bool speedRatio) {
    std::vector<double> oursTimes, referenceTimes;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ours();
        auto middle = std::chrono::steady_clock::now();
        reference();
        auto end = std::chrono::steady_clock::now();
        oursTimes.push_back(seconds(middle - start));
        referenceTimes.push_back(seconds(end - middle));
    }
    const double oursMedian = median(oursTimes), referenceMedian = median(referenceTimes);
    state.counters["ours_ms"] = oursMedian * 1e3;
    state.counters["reference_ms"] = referenceMedian * 1e3;
    // Speed ratios: reference time / our time (higher is better). Time ratios: ours / reference.
    state.counters["ratio"] = speedRatio ? referenceMedian / oursMedian : oursMedian / referenceMedian;
    state.counters["goal"] = goal;
}

std::string largestShippedDocument() {
    const std::filesystem::path folder = engine::Resources::contentRoot() / "resources/Monsters";
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json" && entry.file_size() > bestSize) {
            bestSize = entry.file_size();
            best = entry.path().filename().string();
        }
    return best;
}

// G1: speed ratio (simdjson time / ours), goal ≥ 0.5; records checked bit-identical first.
void decodeSideBySide(benchmark::State& state, const std::string& text) {
    if (!referenceRuns()) {
        state.SkipWithError("no AVX2 here: simdjson would run its scalar fallback");
        return;
    }
    ReferenceReader referenceReader(text);
    const auto ours = MonsterDocumentReader::read(text);
    if (!ours || !sameBits(*ours, referenceReader.read())) {
        state.SkipWithError("the two readers disagree");
        return;
    }
    sideBySide(
        state, [&] { benchmark::DoNotOptimize(MonsterDocumentReader::read(text)); },
        [&] { benchmark::DoNotOptimize(referenceReader.read()); }, 0.5, true);
    state.counters["voxels"] = static_cast<double>(ours->voxelCount());
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_G1_Decode_50kVoxels(benchmark::State& state) {
    static const std::string text = MonsterDocumentWriter::write(syntheticMonster(50'000));
    decodeSideBySide(state, text);
}
BENCHMARK(BM_G1_Decode_50kVoxels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_G1_Decode_LargestShipped(benchmark::State& state) {
    const std::string name = largestShippedDocument();
    const auto text = engine::Resources::loadText("Monsters/" + name);
    if (!text) {
        state.SkipWithError("no shipped monster document");
        return;
    }
    state.SetLabel(name);
    decodeSideBySide(state, *text);
}
BENCHMARK(BM_G1_Decode_LargestShipped)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
