// The voxel monster's costs, each measured against a reference in the same run and printed as a ratio
// next to it (`ratio` ≥ `goal` for speed ratios, ≤ `goal` for time ratios; see each benchmark):
//   G1  decoding a monster document: our reader against simdjson On-Demand filling the same records.
//   G3  the whole build of a 50k-voxel monster: decode, mesh every chunk and set the chunks up as one
//       breakable whole (FractureRoot::initialise and the anchoring), against simdjson On-Demand plus
//       a face-culled reference mesher; and the real builder's frames in a world (the longest one).
//   G5  a blast on one chunk: the radius query, the remesh and the collider's new hull (a physics
//       step), on 300 and 600 voxels (goals 20 and 40 µs). The connectivity half of G5 is in
//       bench_fracture (ConnectivityAfterBreak).
//   Budget: the fight area with a 15k-voxel monster after a volley that broke 30 chunks away, drawn
//       through a recording GPU: draws and triangles of the monster's layer (goals 50 and 150k).
// The two sides alternate within every iteration (A, B, A, B, ...), so machine noise hits both alike;
// each side's figure is the median of its runs.
#include "VoxelData/MonsterDocumentReader.h"
#include "VoxelData/MonsterDocumentWriter.h"
#include "LevelEnd/Monster/Chunk.h"
#include "LevelEnd/Monster/VoxelizedMesh.h"
#include "Quirn/State/GameManager.h"
#include "Quirn/State/Resource.h"
#include "engine/content/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fracture/AnchorZone.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/fracture/Fragment.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Resources.h"
#include "engine/voxel/VoxelChunkMesher.h"

#include <glm/glm.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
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

// The largest shipped monster document, labelled on the benchmark; skipped with an error when none.
std::optional<std::string> largestShippedText(benchmark::State& state) {
    const std::string name = largestShippedDocument();
    auto text = engine::Resources::loadText("Monsters/" + name);
    if (!text) {
        state.SkipWithError("no shipped monster document");
        return std::nullopt;
    }
    state.SetLabel(name);
    return text;
}

void BM_G1_Decode_50kVoxels(benchmark::State& state) {
    static const std::string text = MonsterDocumentWriter::write(syntheticMonster(50'000));
    decodeSideBySide(state, text);
}
BENCHMARK(BM_G1_Decode_50kVoxels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_G1_Decode_LargestShipped(benchmark::State& state) {
    if (const auto text = largestShippedText(state)) decodeSideBySide(state, *text);
}
BENCHMARK(BM_G1_Decode_LargestShipped)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// ---- G3 ----

// The reference mesher: per chunk an occupancy grid over its box, and every face of a voxel whose
// neighbour cell is empty, four vertices and six indices each (same vertex layout as ours).
class CulledMesher {
public:
    void build(const std::vector<VoxelData>& voxels, engine::Mesh& mesh) {
        mesh.vertices.clear();
        mesh.normals.clear();
        mesh.uv.clear();
        mesh.colors.clear();
        mesh.indices.clear();
        if (voxels.empty()) return;
        glm::ivec3 low(1 << 30), high(-(1 << 30));
        cells_.clear();
        for (const VoxelData& voxel : voxels) {
            if (!voxel.active) continue;
            const glm::ivec3 cell(glm::round(voxel.Position / kPitch));
            cells_.push_back(cell);
            low = glm::min(low, cell);
            high = glm::max(high, cell);
        }
        const glm::ivec3 size = high - low + 3; // a border of empty cells
        grid_.assign(static_cast<std::size_t>(size.x * size.y * size.z), 0);
        const auto at = [&](glm::ivec3 c) -> std::uint8_t& {
            c = c - low + 1;
            return grid_[static_cast<std::size_t>(c.x + size.x * (c.y + size.y * c.z))];
        };
        for (const glm::ivec3& cell : cells_) at(cell) = 1;
        static constexpr int kSteps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        static constexpr float kCorners[6][4][3] = {
            {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
            {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}},
            {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},     {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}};
        static constexpr float kShade[6] = {0.85f, 0.85f, 1.0f, 0.6f, 0.75f, 0.75f};
        std::size_t next = 0;
        for (const VoxelData& voxel : voxels) {
            if (!voxel.active) continue;
            const glm::ivec3 cell = cells_[next++];
            for (int face = 0; face < 6; ++face) {
                if (at(cell + glm::ivec3(kSteps[face][0], kSteps[face][1], kSteps[face][2]))) continue;
                const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
                for (const auto& corner : kCorners[face]) {
                    mesh.vertices.push_back(voxel.Position + glm::vec3(corner[0], corner[1], corner[2]) * (kPitch * 0.5f));
                    mesh.normals.push_back(glm::vec3(kSteps[face][0], kSteps[face][1], kSteps[face][2]));
                    mesh.uv.push_back(voxel.colorUV());
                    mesh.colors.push_back({kShade[face], kShade[face], kShade[face], 1.0f});
                }
                for (std::uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) mesh.indices.push_back(first + k);
            }
        }
        mesh.markChanged();
    }

private:
    std::vector<glm::ivec3> cells_;
    std::vector<std::uint8_t> grid_;
};

// The chunk objects a builder makes (an empty mesh and the game's trigger hull each), under one root.
struct ChunkObjects {
    engine::GameObject* root = nullptr;
    std::vector<std::shared_ptr<engine::Mesh>> meshes;

    ChunkObjects(std::size_t count) {
        root = &engine::GameObject::create("Monster");
        for (std::size_t i = 0; i < count; ++i) {
            engine::GameObject& chunk = engine::GameObject::create("Chunk");
            chunk.transform().setParent(&root->transform());
            auto mesh = std::make_shared<engine::Mesh>("Chunk");
            chunk.addComponent<engine::MeshFilter>(mesh);
            chunk.addComponent<engine::MeshCollider>(mesh, true).setTrigger(true);
            meshes.push_back(std::move(mesh));
        }
    }
    ~ChunkObjects() { engine::destroyImmediate(*root); }
};

void BM_G3_WholeBuild_50kVoxels(benchmark::State& state) {
    if (!referenceRuns()) {
        state.SkipWithError("no AVX2 here: simdjson would run its scalar fallback");
        return;
    }
    const std::string text = MonsterDocumentWriter::write(syntheticMonster(50'000));
    const std::size_t chunkCount = MonsterDocumentReader::read(text)->voxelData.size();
    engine::World world;
    engine::VoxelChunkMesher mesher(kPitch);
    CulledMesher culled;
    ReferenceReader referenceReader(text);
    std::vector<engine::Mesh> referenceMeshes(chunkCount);
    std::vector<engine::ChunkVoxel> scratch;
    std::vector<double> oursTimes, referenceTimes;
    std::size_t oursTriangles = 0, referenceTriangles = 0;
    int anchored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto objects = std::make_unique<ChunkObjects>(chunkCount);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        MonsterData monster = *MonsterDocumentReader::read(text);
        engine::Transform& root = objects->root->transform();
        oursTriangles = 0;
        for (std::size_t c = 0; c < chunkCount; ++c) {
            auto& voxels = monster.voxelData[c].voxelData;
            scratch.clear();
            for (const VoxelData& voxel : voxels)
                if (voxel.active) scratch.push_back({voxel.Position, voxel.colorUV()});
            root.child(static_cast<int>(c)).setPosition(voxels.front().ParentPosition);
            mesher.build(scratch, *objects->meshes[c]);
            oursTriangles += objects->meshes[c]->triangleCount();
        }
        auto& rigid = objects->root->addComponent<engine::FractureRoot>();
        rigid.initialise();
        anchored = objects->root->addComponent<engine::AnchorZone>(glm::vec3(0, 1, 400), glm::vec3(80, 6, 80)).anchorByOverlap(rigid);
        const auto middle = std::chrono::steady_clock::now();
        MonsterData again = referenceReader.read();
        referenceTriangles = 0;
        for (std::size_t c = 0; c < chunkCount; ++c) {
            culled.build(again.voxelData[c].voxelData, referenceMeshes[c]);
            referenceTriangles += referenceMeshes[c].triangleCount();
        }
        const auto end = std::chrono::steady_clock::now();
        oursTimes.push_back(seconds(middle - start));
        referenceTimes.push_back(seconds(end - middle));
        state.PauseTiming();
        objects.reset();
        state.ResumeTiming();
    }
    const double ours = median(oursTimes), reference = median(referenceTimes);
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["reference_ms"] = reference * 1e3;
    state.counters["ratio"] = ours / reference; // time ratio, goal ≤ 1.5
    state.counters["goal"] = 1.5;
    state.counters["chunks"] = static_cast<double>(chunkCount);
    state.counters["anchored"] = anchored;
    state.counters["triangles"] = static_cast<double>(oursTriangles);
    state.counters["reference_triangles"] = static_cast<double>(referenceTriangles);
}
BENCHMARK(BM_G3_WholeBuild_50kVoxels)->Unit(benchmark::kMillisecond)->Iterations(15);

// What a level scene holds for its monster: the game manager with its coins, and the set-up object
// whose builder makes the monster and leaves once it stands.
void placeMonsterBuilder(engine::World& world, const char* monsterName, glm::vec3 unyieldCenter, glm::vec3 unyieldSize) {
    engine::World::ActivationBatch batch(world);
    auto& holder = engine::GameObject::create("GameManager");
    auto& money = holder.addComponent<Quirn::Common::Resource>();
    holder.addComponent<Quirn::Common::GameManager>().resources =
        std::vector<engine::Ref<Quirn::Common::Resource>>{engine::Ref<Quirn::Common::Resource>(money)};
    auto& builder = engine::GameObject::create("Setup").addComponent<VoxelizedMesh>();
    builder.monsterName = monsterName;
    builder.unyieldCenter = unyieldCenter;
    builder.unyieldSize = unyieldSize;
}

// The real builder in a world with physics: how long its longest frame takes (goal ≤ 8 ms).
constexpr int kFramesAfterBuild = 10;
void builderFrames(benchmark::State& state, const std::string& document) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "wakefire-bench-monster";
    engine::DataFolder::set(folder);
    const auto stock = std::make_shared<engine::TextAsset>("Bench", document);
    double longest = 0;
    int frames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        Quirn::Common::GameManager::instance.reset();
        engine::World world;
        engine::PhysicsWorld::of(world);
        MonsterScriptableObject::MonsterSceneData entry;
        entry.jsonFile = stock;
        placeMonsterBuilder(world, "Monster_Bench", {0, 1, 400}, {80, 6, 80});
        Quirn::Common::GameManager::Instance()->_monster = &entry;
        longest = 0;
        frames = 0;
        // The builder is gone once the monster stands; the frames after it, where the chunks are
        // combined into batches, count too.
        int after = 0;
        while ((engine::GameObject::find("Setup") || ++after <= kFramesAfterBuild) && frames < 2000) {
            const auto start = std::chrono::steady_clock::now();
            world.frame(1.0 / 60);
            longest = std::max(longest, seconds(std::chrono::steady_clock::now() - start));
            ++frames;
        }
        Quirn::Common::GameManager::instance.reset();
    }
    std::filesystem::remove_all(folder);
    state.counters["longest_frame_ms"] = longest * 1e3;
    state.counters["goal_ms"] = 8;
    state.counters["frames"] = frames;
}
void BM_G3_BuilderFrames_50kVoxels(benchmark::State& state) {
    builderFrames(state, MonsterDocumentWriter::write(syntheticMonster(50'000)));
}
BENCHMARK(BM_G3_BuilderFrames_50kVoxels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_G3_BuilderFrames_LargestShipped(benchmark::State& state) {
    if (const auto text = largestShippedText(state)) builderFrames(state, *text);
}
BENCHMARK(BM_G3_BuilderFrames_LargestShipped)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- G5 ----

// A ball of `voxels` voxels in scan order (x, then y, then z), as the bake tool lists them.
MonsterDataVoxel ballChunk(int voxels) {
    std::vector<VoxelData> list;
    for (int reach = 1; static_cast<int>(list.size()) < voxels; ++reach) {
        list.clear();
        for (int x = -reach; x <= reach; ++x)
            for (int y = -reach; y <= reach; ++y)
                for (int z = -reach; z <= reach; ++z)
                    if (x * x + y * y + z * z <= reach * reach && static_cast<int>(list.size()) < voxels)
                        list.emplace_back(glm::vec3(0, 20, 400), glm::vec3(x, y, z) * kPitch,
                                          std::vector<glm::vec2>{{0.15625f, 0.90625f}}, true);
    }
    return MonsterDataVoxel(std::move(list));
}

void BM_G5_Blast(benchmark::State& state) {
    const int voxels = static_cast<int>(state.range(0));
    const bool worstCase = voxels >= 600; // every one of the 101 hittable voxels goes
    engine::World world;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
    const MonsterDataVoxel original = ballChunk(voxels);
    engine::GameObject& object = engine::GameObject::create("Chunk");
    Chunk& chunk = object.addComponent<Chunk>();
    chunk.LoadChunk(original);
    chunk.AddMeshCollider();
    physics.physicsStep(0.02f);
    // Near the first voxels listed (the low-x side), as a shot landing on that side.
    const glm::vec3 blast = chunk.transform().transformPoint(original.voxelData[20].Position);
    const float radius = worstCase ? 100.0f : 2.5f;
    std::vector<double> times;
    int destroyed = 0;
    std::size_t hullPoints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        chunk.voxelData = original.voxelData;
        chunk.RebuildMesh();
        physics.physicsStep(0.02f);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        chunk.CountDestroyedVoxels(blast, radius);
        chunk.RebuildMesh();
        physics.physicsStep(0.02f); // the hull of the new mesh is made here
        times.push_back(seconds(std::chrono::steady_clock::now() - start));
        destroyed = chunk.DestroyedVoxels();
        hullPoints = chunk.hullMesh()->vertexCount();
        state.PauseTiming();
        for (int frame = 0; frame < 12; ++frame) world.frame(1.0 / 60); // the particle and after-hit routines end
        state.ResumeTiming();
    }
    state.counters["blast_us"] = median(times) * 1e6;
    state.counters["goal_us"] = worstCase ? 40 : 20;
    state.counters["destroyed"] = destroyed;
    state.counters["hull_points"] = static_cast<double>(hullPoints);
}
BENCHMARK(BM_G5_Blast)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// ---- draw budget ----

// Counts what would be drawn, by layer.
class RecordingGpu final : public engine::GpuBackend {
public:
    glm::ivec2 drawableSize() const override { return {1080, 1920}; }
    void beginFrame(glm::ivec2) override {
        draws = 0;
        triangles = 0;
    }
    void setViewport(glm::ivec4) override {}
    void clear(bool, engine::Color, bool) override {}
    void setView(const engine::ViewUniforms&) override {}
    void draw(const engine::DrawItem& item) override {
        if (item.layer != VoxelizedMesh::kMonsterLayer || !item.mesh) return;
        ++draws;
        triangles += item.mesh->subMesh(item.subMesh).indexCount / 3;
    }
    void endFrame() override {}
    bool beginOffscreen(glm::ivec2) override { return false; }
    std::optional<engine::Bitmap> readOffscreen() override { return std::nullopt; }
    void endOffscreen() override {}

    int draws = 0;
    std::int64_t triangles = 0;
};

void BM_Budget_FightAreaDraws(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "wakefire-bench-draws";
    std::filesystem::remove_all(folder);
    engine::DataFolder::set(folder);
    Quirn::Common::GameManager::instance.reset();
    engine::World world;
    engine::PhysicsWorld::of(world);
    auto gpu = std::make_unique<RecordingGpu>();
    RecordingGpu& recorder = *gpu;
    engine::RenderSystem& render = world.addSystem(std::make_unique<engine::RenderSystem>(world, std::move(gpu)));
    MonsterScriptableObject::MonsterSceneData entry;
    entry.jsonFile = std::make_shared<engine::TextAsset>("Bench", MonsterDocumentWriter::write(syntheticMonster(15'000)));
    {
        engine::World::ActivationBatch batch(world);
        placeMonsterBuilder(world, "Monster_Draws", {0, 6, 400}, {80, 3, 80});
        auto& eye = engine::GameObject::create("ShootingCamera");
        eye.transform().setPosition({0, 20, 350});
        eye.addComponent<engine::Camera>().fieldOfView = 60;
    }
    Quirn::Common::GameManager::Instance()->_monster = &entry;
    for (int frame = 0; frame < 400 && engine::GameObject::find("Setup"); ++frame) world.frame(1.0 / 60);
    // One volley: 30 chunks on the side facing the boat break away.
    std::vector<engine::Fragment*> facing;
    for (engine::Fragment* fragment : engine::findObjectsOfType<engine::Fragment>())
        if (!fragment->anchored()) facing.push_back(fragment);
    std::sort(facing.begin(), facing.end(), [](auto* a, auto* b) { return a->transform().position().z < b->transform().position().z; });
    int freed = 0;
    for (engine::Fragment* fragment : facing)
        if (freed < 30 && !fragment->activated()) {
            fragment->activate();
            ++freed;
        }
    for (int frame = 0; frame < 20; ++frame) world.frame(1.0 / 60);
    int draws = 0;
    std::int64_t triangles = 0;
    for (auto _ : state) {
        render.render();
        draws = recorder.draws;
        triangles = recorder.triangles;
    }
    state.counters["monster_draws"] = draws;
    state.counters["draws_goal"] = 50;
    state.counters["monster_triangles"] = static_cast<double>(triangles);
    state.counters["triangles_goal"] = 150'000;
    state.counters["chunks_broken"] = freed;
    Quirn::Common::GameManager::instance.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Budget_FightAreaDraws)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
