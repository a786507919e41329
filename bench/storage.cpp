// Storage benchmarks: settings writes, and JSON parse / write of a voxel document of ~5 MB.
#include "engine/storage/JsonReader.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/JsonWriter.h"
#include "engine/storage/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

struct Vector3 {
    float x, y, z;
};
struct Vector2 {
    float x, y;
};
struct Voxel {
    Vector3 parentPosition;
    Vector3 position;
    std::vector<Vector2> uv;
    bool active;
};

// 50,000 voxels like a monster document (~5 MB): grid positions, coordinates with a few decimals (every
// fourth with all of a float's digits), one UV pair from a small atlas.
const std::vector<Voxel>& voxels() {
    // Built once, on the first call, and then shared. The fixed seed repeats the same draws, so
    // runs with the same standard library measure the same document.
    static const std::vector<Voxel> made = [] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> cell(-40, 40);
        std::uniform_int_distribution<int> atlas(0, 15);
        std::uniform_real_distribution<float> jitter(-0.5f, 0.5f); // a few coordinates with full float digits
        std::vector<Voxel> list;
        list.reserve(50000);
        for (int i = 0; i < 50000; ++i) {
            // Braces evaluate left to right, so x, y and z take their draws in a fixed order. A
            // draw of -3 gives -6; the range is -80 to 80 in steps of 2.
            Vector3 parent{cell(random) * 2.0f, cell(random) * 2.0f, cell(random) * 2.0f};
            // Steps of 0.25, 0.5 and 0.125 are exact in a float and print short: parent x 6 with a
            // draw of -3 gives 5.25. The jitter on every fourth y is what brings in the long
            // numbers.
            Vector3 position{parent.x + cell(random) * 0.25f, i % 4 == 0 ? parent.y + jitter(random) : parent.y + cell(random) * 0.5f, parent.z + cell(random) * 0.125f};
            // Atlas coordinates are sixteenths, so a draw of 5 gives 0.3125. Voxels 0, 7, 14 and
            // so on are inactive, which puts both boolean values in the document.
            list.push_back({parent, position, {{atlas(random) / 16.0f, atlas(random) / 16.0f}}, i % 7 != 0});
        }
        return list;
    }();
    return made;
}

// Streams the records without building a tree. Every begin needs its matching end, and the key
// names must stay those that BM_JsonParseIntoVoxelRecords looks up.
void writeVoxels(engine::JsonWriter& out, const std::vector<Voxel>& list) {
    auto vector3 = [&](const Vector3& v) { out.beginObject().key("x").value(v.x).key("y").value(v.y).key("z").value(v.z).endObject(); };
    out.beginObject().key("voxelData").beginArray();
    for (const Voxel& voxel : list) {
        out.beginObject().key("ParentPosition");
        vector3(voxel.parentPosition);
        out.key("Position");
        vector3(voxel.position);
        out.key("UV").beginArray();
        for (const Vector2& uv : voxel.uv) out.beginObject().key("x").value(uv.x).key("y").value(uv.y).endObject();
        out.endArray().key("active").value(voxel.active).endObject();
    }
    out.endArray().endObject();
}

const std::string& voxelDocument() {
    // The text is made once from voxels() and kept, so the parse benchmarks all read the same
    // string.
    static const std::string text = [] {
        engine::JsonWriter out;
        writeVoxels(out, voxels());
        return out.take();
    }();
    return text;
}

// A missing vector gives zeros, and so does a missing component: an object with only x = 2 reads
// as (2, 0, 0).
Vector3 readVector3(const engine::JsonValue* value) {
    if (!value) return {0, 0, 0};
    auto component = [&](const char* name) {
        const engine::JsonValue* found = value->find(name);
        return found ? found->asFloat() : 0.0f;
    };
    return {component("x"), component("y"), component("z")};
}

void BM_SettingsSetIntRotatingKeys(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wakefire-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
    // afterwards pattern holds the real folder name. A new folder means the store starts without
    // old settings.
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::filesystem::path folder = pattern;
    {
        // The store lives in an inner block so that it is destroyed before its folder is removed.
        engine::SettingsStore store(folder / "settings.db");
        std::vector<std::string> keys;
        // The key strings are built ahead of the loop to keep their allocation out of the measured
        // time.
        for (int i = 0; i < 200; ++i) keys.push_back("Upgrade_Key_" + std::to_string(i));
        int counter = 0;
        for (auto _ : state) {
            // The counter is also the value, so a key gets a different number on each visit: key 0
            // receives 0, then 200, then 400. No write repeats what is already stored.
            store.setInt(keys[counter % keys.size()], counter);
            ++counter;
        }
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsSetIntRotatingKeys)->Unit(benchmark::kMicrosecond);

void BM_SettingsGetInt(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wakefire-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::filesystem::path folder = pattern;
    {
        engine::SettingsStore store(folder / "settings.db");
        // Every key is written before timing starts, so each lookup below finds an entry.
        for (int i = 0; i < 200; ++i) store.setInt("Key_" + std::to_string(i), i);
        std::vector<std::string> keys;
        for (int i = 0; i < 200; ++i) keys.push_back("Key_" + std::to_string(i));
        int counter = 0;
        // The index wraps after 199 back to 0, which spreads the reads evenly over the keys.
        for (auto _ : state) benchmark::DoNotOptimize(store.getInt(keys[counter++ % keys.size()]));
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsGetInt)->Unit(benchmark::kMicrosecond);

void BM_JsonParseVoxelDocument(benchmark::State& state) {
    const std::string& text = voxelDocument();
    for (auto _ : state) {
        std::optional<engine::JsonValue> parsed = engine::JsonReader::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    // Iterations times document length lets the library report throughput in bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["document_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_JsonParseVoxelDocument)->Unit(benchmark::kMillisecond);

// What a codec does on load: parse, then read the records out of the tree.
void BM_JsonParseIntoVoxelRecords(benchmark::State& state) {
    const std::string& text = voxelDocument();
    for (auto _ : state) {
        std::optional<engine::JsonValue> parsed = engine::JsonReader::parse(text);
        std::vector<Voxel> list;
        // A failed parse or a missing array leaves the list empty, and the size check below then
        // stops the benchmark.
        if (const engine::JsonValue* data = parsed ? parsed->find("voxelData") : nullptr) {
            list.reserve(data->size());
            for (const engine::JsonValue& record : data->asArray()) {
                // Starts with no UV pairs and inactive, which is what a record lacking those keys
                // keeps.
                Voxel voxel{readVector3(record.find("ParentPosition")), readVector3(record.find("Position")), {}, false};
                if (const engine::JsonValue* uv = record.find("UV"))
                    for (const engine::JsonValue& pair : uv->asArray())
                        voxel.uv.push_back({pair.find("x") ? pair.find("x")->asFloat() : 0.0f,
                                            pair.find("y") ? pair.find("y")->asFloat() : 0.0f});
                if (const engine::JsonValue* active = record.find("active")) voxel.active = active->asBool();
                list.push_back(std::move(voxel));
            }
        }
        // The size is compared first, so index 123 is in range when it is read. As 123 is not a
        // multiple of 4, its y is a multiple of 0.5, which decimal text holds exactly, so
        // comparing floats with != is sound here.
        if (list.size() != voxels().size() || list[123].position.y != voxels()[123].position.y) {
            state.SkipWithError("voxels did not read back");
            return;
        }
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseIntoVoxelRecords)->Unit(benchmark::kMillisecond);

// What a codec does on save: stream the records straight to text.
void BM_JsonWriteVoxelRecords(benchmark::State& state) {
    const std::vector<Voxel>& list = voxels();
    std::size_t size = 0;
    for (auto _ : state) {
        engine::JsonWriter out;
        // The text written here is that same document again, so its length is the right capacity
        // to ask for.
        out.reserve(voxelDocument().size());
        writeVoxels(out, list);
        std::string text = out.take();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_JsonWriteVoxelRecords)->Unit(benchmark::kMillisecond);

void BM_JsonWriteVoxelTree(benchmark::State& state) {
    // The tree is parsed once before the loop, so only turning it into text is timed. Set against
    // BM_JsonWriteVoxelRecords, this shows what writing from a tree costs compared with streaming
    // the records.
    std::optional<engine::JsonValue> tree = engine::JsonReader::parse(voxelDocument());
    if (!tree) {
        state.SkipWithError("parse failed");
        return;
    }
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = engine::JsonWriter::write(*tree);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_JsonWriteVoxelTree)->Unit(benchmark::kMillisecond);

} // namespace
