// Fracture costs: frozen fragments at rest, freed fragments falling, and the connectivity search
// after a break against a plain breadth-first search over the same graph.
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/fracture/AnchorZone.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/fracture/Fragment.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/geometry/MeshFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

std::shared_ptr<Mesh> cube(float half) {
    auto mesh = std::make_shared<Mesh>("chunk");
    for (int corner = 0; corner < 8; ++corner)
        mesh->vertices.push_back({(corner & 1) ? half : -half, (corner & 2) ? half : -half, (corner & 4) ? half : -half});
    mesh->indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    mesh->markChanged();
    return mesh;
}

// A monster-like block of chunks (each with the game's convex trigger collider) over a solid ground.
class Monster {
public:
    Monster(glm::ivec3 size, float pitch, float half, bool triggers = true) {
        GameObject& ground = GameObject::create("ground");
        ground.transform().setPosition({0, -1, 0});
        ground.addComponent<BoxCollider>(glm::vec3(100, 1, 100));
        GameObject& rootObject = GameObject::create("monster");
        const auto mesh = cube(half);
        for (int x = 0; x < size.x; ++x)
            for (int y = 0; y < size.y; ++y)
                for (int z = 0; z < size.z; ++z) {
                    GameObject& chunk = GameObject::create("chunk");
                    chunk.transform().setParent(&rootObject.transform());
                    chunk.transform().setLocalPosition(glm::vec3(x, y, z) * pitch + glm::vec3(0, half, 0));
                    chunk.addComponent<MeshFilter>(mesh);
                    if (triggers) chunk.addComponent<MeshCollider>(mesh, true).setTrigger(true);
                }
        root = &rootObject.addComponent<FractureRoot>();
        root->fragmentMass = 1;
        root->initialise();
        rootObject.addComponent<AnchorZone>(glm::vec3(0, 0, 0), glm::vec3(1000, 2 * half, 1000)).anchorByOverlap(*root);
        physics = &PhysicsWorld::of(world);
        physics->physicsStep(kStep); // first step builds everything
    }

    World world;
    FractureRoot* root = nullptr;
    PhysicsWorld* physics = nullptr;
};

void FrozenFragmentsIdle(benchmark::State& state) {
    Monster monster({20, 20, 1}, 0.5f, 0.25f); // 400 chunks, touching
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) monster.physics->physicsStep(kStep);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["us_per_step"] = seconds * 1e6 / static_cast<double>(state.iterations()); // goal: at most 50
}
BENCHMARK(FrozenFragmentsIdle)->Unit(benchmark::kMicrosecond);

void ActiveFragments(benchmark::State& state) {
    // 100 pieces freed at once, spaced so they start apart, timed over their first 2 s of falling and
    // landing. Argument 1: each piece keeps the game's trigger hull, which rides along and pairs with
    // the ground and its neighbours as a trigger (about three times the pairs); 0: the pieces alone;
    // 2: as 1, with the pieces on the "Monster" layer and Monster-Monster pairs off in the matrix.
    constexpr int kSteps = 100;
    double seconds = 0;
    long steps = 0;
    for (auto _ : state) {
        Monster monster({10, 1, 10}, 0.75f, 0.25f, state.range(0) != 0);
        const bool apart = state.range(0) == 2;
        Layers::setCollision(15, 15, !apart);
        if (apart) monster.root->gameObject().setLayerRecursively(15);
        monster.physics->physicsStep(kStep);
        for (int i = 0; i < monster.root->fragmentCount(); ++i) monster.root->fragment(i)->activate();
        monster.root->gameObject().transform().setPosition({0, 2, 0});
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) monster.physics->physicsStep(kStep);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        steps += kSteps;
    }
    Layers::setCollision(15, 15, true);
    state.counters["ms_per_step"] = seconds * 1e3 / static_cast<double>(steps); // goal: at most 0.5
}
BENCHMARK(ActiveFragments)->Arg(1)->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The yardstick: a flat breadth-first search over the same adjacency, its marks and queue kept
// between calls (one array each, no allocation once warm).
class PlainBreadthFirst {
public:
    std::size_t cutOff(const FragmentGraph& graph, const std::vector<bool>& live, const std::vector<bool>& anchored) {
        const auto count = static_cast<std::uint32_t>(graph.nodeCount());
        seen_.assign(count, 0);
        open_.resize(count);
        std::uint32_t tail = 0;
        for (std::uint32_t node = 0; node < count; ++node)
            if (live[node] && anchored[node]) {
                seen_[node] = 1;
                open_[tail++] = node;
            }
        for (std::uint32_t head = 0; head < tail; ++head)
            for (std::uint32_t next : graph.neighbours(open_[head]))
                if (live[next] && !seen_[next]) {
                    seen_[next] = 1;
                    open_[tail++] = next;
                }
        std::size_t cut = 0;
        for (std::uint32_t node = 0; node < count; ++node) cut += live[node] && !seen_[node];
        return cut;
    }

private:
    std::vector<std::uint8_t> seen_;
    std::vector<std::uint32_t> open_;
};

void ConnectivityAfterBreak(benchmark::State& state) {
    // 1,000 fragments standing on their bottom layer; a whole layer halfway up is knocked out.
    Monster monster({10, 10, 10}, 0.5f, 0.25f);
    FractureRoot& root = *monster.root;
    root.activateByConnectivity = false; // measure the search, not the freeing
    std::vector<bool> live(1000, true), anchored(1000, false);
    for (int i = 0; i < root.fragmentCount(); ++i) {
        anchored[static_cast<std::size_t>(i)] = root.fragment(i)->anchored();
        if (root.fragmentBounds(i).low.y > 2.4f && root.fragmentBounds(i).low.y < 2.6f) {
            root.fragment(i)->activate();
            live[static_cast<std::size_t>(i)] = false;
        }
    }
    PlainBreadthFirst plainSearch;
    double ours = 0, plain = 0;
    std::size_t cutOurs = 0, cutPlain = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cutOurs = root.findDisconnected().size();
        const auto middle = std::chrono::steady_clock::now();
        cutPlain = plainSearch.cutOff(root.graph(), live, anchored);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cutOurs);
        benchmark::DoNotOptimize(cutPlain);
        ours += std::chrono::duration<double>(middle - start).count();
        plain += std::chrono::duration<double>(end - middle).count();
        ++runs;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    if (cutOurs != cutPlain) state.SkipWithError("the two searches disagree");
    state.counters["cut_off"] = static_cast<double>(cutOurs);
    state.counters["plain_us"] = plain * 1e6 / static_cast<double>(runs);
    state.counters["ratio"] = plain > 0 ? ours / plain : 0; // goal: at most 2
}
BENCHMARK(ConnectivityAfterBreak)->UseManualTime()->Unit(benchmark::kMicrosecond);

void AdjacencyOf5000Fragments(benchmark::State& state) {
    // 17³ touching cubes, twelve triangles each.
    const auto mesh = cube(0.1f);
    std::vector<FragmentGraph::Triangle> triangles;
    std::uint32_t fragment = 0;
    for (int x = 0; x < 17; ++x)
        for (int y = 0; y < 17; ++y)
            for (int z = 0; z < 17; ++z, ++fragment) {
                const glm::vec3 centre = glm::vec3(x, y, z) * 0.2f;
                for (std::size_t i = 0; i < mesh->indices.size(); i += 3)
                    triangles.push_back({centre + mesh->vertices[mesh->indices[i]], centre + mesh->vertices[mesh->indices[i + 1]],
                                         centre + mesh->vertices[mesh->indices[i + 2]], fragment});
            }
    std::size_t edges = 0;
    for (auto _ : state) edges = FragmentGraph::fromTriangles(triangles, fragment, 0.02f).edgeCount();
    state.counters["fragments"] = static_cast<double>(fragment);
    state.counters["edges"] = static_cast<double>(edges); // 3 × 17 × 17 × 16 when only faces touch
}
BENCHMARK(AdjacencyOf5000Fragments)->Unit(benchmark::kMillisecond);

} // namespace
