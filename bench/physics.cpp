// The physics layer against raw Bullet on the same scene (interleaved, one step each in turn), and
// closest-hit rays through a wall of chunk triggers.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/fracture/Fragment.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BenchmarkScene.h"
#include "engine/geometry/MeshFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

using namespace engine;
using detail::BenchmarkLayout;
using detail::BulletReferenceScene;

namespace {

constexpr float kStep = 0.02f;
constexpr long kSceneSteps = 500; // long enough for 100 chunks to fall, short enough to repeat

// The benchmark layout built from our components, stepped the way the game steps it.
class LayerScene {
public:
    explicit LayerScene(const BenchmarkLayout& layout) : layout_(layout) {
        GameObject& ground = GameObject::create("ground");
        ground.transform().setPosition(layout.groundCenter);
        ground.addComponent<BoxCollider>(layout.groundHalf * 2.0f);
        auto mesh = std::make_shared<Mesh>("chunk");
        mesh->vertices = layout.chunkCorners();
        mesh->markChanged();
        GameObject& monster = GameObject::create("monster");
        for (const glm::vec3& center : layout.chunkCenters) {
            GameObject& chunk = GameObject::create("chunk");
            chunk.transform().setParent(&monster.transform());
            chunk.transform().setPosition(center);
            chunk.addComponent<MeshFilter>(mesh);
            MeshCollider& collider = chunk.addComponent<MeshCollider>(mesh, true);
            collider.setTrigger(true);
        }
        root_ = &monster.addComponent<FractureRoot>();
        root_->fragmentMass = layout.chunkMass;
        root_->activateByConnectivity = false; // the raw scene has no such thing
        root_->initialise();
        for (const glm::vec3& start : layout.shotStarts) {
            GameObject& shot = GameObject::create("shot");
            shot.transform().setPosition(start);
            shot.addComponent<BoxCollider>(glm::vec3(layout.shotHalf * 2.0f)).setTrigger(true);
            shot.addComponent<Rigidbody>().setKinematic(true);
            shots_.push_back(&shot.transform());
        }
        physics_ = &PhysicsWorld::of(world_);
    }

    void step() {
        ++steps_;
        for (std::size_t i = 0; i < shots_.size(); ++i) shots_[i]->setPosition(layout_.shotPosition(i, steps_, kStep));
        if (const int freed = layout_.chunkFreedAt(steps_); freed >= 0) root_->fragment(freed)->activate();
        physics_->physicsStep(kStep);
    }
    PhysicsWorld& physics() { return *physics_; }

private:
    World world_; // first: the objects below belong to it
    BenchmarkLayout layout_;
    FractureRoot* root_ = nullptr;
    std::vector<Transform*> shots_;
    PhysicsWorld* physics_ = nullptr;
    long steps_ = 0;
};

double secondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void LayerVersusRawBullet(benchmark::State& state) {
    const BenchmarkLayout layout = BenchmarkLayout::monster(static_cast<int>(state.range(0)), 20);
    auto layer = std::make_unique<LayerScene>(layout);
    auto raw = std::make_unique<BulletReferenceScene>(layout);
    double layerSeconds = 0, rawSeconds = 0;
    long steps = 0, sceneSteps = 0;
    for (auto _ : state) {
        if (sceneSteps == kSceneSteps) { // untimed: manual time counts only the steps
            layer.reset();
            raw.reset();
            layer = std::make_unique<LayerScene>(layout);
            raw = std::make_unique<BulletReferenceScene>(layout);
            sceneSteps = 0;
        }
        // Alternate who goes first so neither always meets a cold cache.
        double layerStep = 0, rawStep = 0;
        if (steps % 2 == 0) {
            layerStep = secondsOf([&] { layer->step(); });
            rawStep = secondsOf([&] { raw->step(kStep); });
        } else {
            rawStep = secondsOf([&] { raw->step(kStep); });
            layerStep = secondsOf([&] { layer->step(); });
        }
        layerSeconds += layerStep;
        rawSeconds += rawStep;
        ++steps;
        ++sceneSteps;
        state.SetIterationTime(layerStep + rawStep);
    }
    state.counters["layer_ms_per_step"] = layerSeconds * 1e3 / static_cast<double>(steps);
    state.counters["raw_ms_per_step"] = rawSeconds * 1e3 / static_cast<double>(steps);
    state.counters["ratio"] = rawSeconds > 0 ? layerSeconds / rawSeconds : 0; // goal: at most 1.2
}
BENCHMARK(LayerVersusRawBullet)->Arg(400)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void ClosestRayThroughChunks(benchmark::State& state) {
    const BenchmarkLayout layout = BenchmarkLayout::monster(400, 0);
    LayerScene scene(layout);
    scene.physics().syncTransforms();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-5.0f, 5.0f), up(0.0f, 5.0f);
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += scene.physics().raycast({across(random), up(random), 0}, {0, 0, 1}, 30.0f, Layers::kAllLayers, hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(ClosestRayThroughChunks);

void ClosestRayThroughChunksRaw(benchmark::State& state) {
    const BenchmarkLayout layout = BenchmarkLayout::monster(400, 0);
    BulletReferenceScene scene(layout);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-5.0f, 5.0f), up(0.0f, 5.0f);
    long hits = 0;
    for (auto _ : state) {
        const glm::vec3 from(across(random), up(random), 0);
        hits += scene.raycast(from, from + glm::vec3(0, 0, 30));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(ClosestRayThroughChunksRaw);

} // namespace
