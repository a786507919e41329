// The physics layer against raw Bullet on the same scenes (interleaved, one step each in turn), and
// closest-hit rays through a wall of chunk triggers. Each side-by-side benchmark reports both
// per-step times and their ratio (the layer's goal: at most 1.2).
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fracture/FractureRoot.h"
#include "engine/fracture/Fragment.h"
#include "engine/geometry/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BenchmarkScene.h"
#include "engine/physics/detail/RawFightScene.h"
#include "engine/physics/detail/RawPileScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <random>

using namespace engine;
using detail::BenchmarkLayout;
using detail::BulletReferenceScene;
using detail::FightLayout;
using detail::PileLayout;
using detail::RawFightScene;
using detail::RawPileScene;

namespace {

// Both twins advance by this same step, and shot positions are worked out from step number times
// this length.
constexpr float kStep = 0.02f;
constexpr long kSceneSteps = 500; // long enough for 100 chunks to fall, short enough to repeat

// The benchmark layout built from our components, stepped the way the game steps it.
class LayerScene {
public:
    // GameObject::create() is not told which world to use, so this body relies on world_ already
    // existing; as the first member it is constructed before the body runs.
    explicit LayerScene(const BenchmarkLayout& layout) : layout_(layout) {
        GameObject& ground = GameObject::create("ground");
        ground.transform().setPosition(layout.groundCenter);
        // The layout holds half extents and the collider is given full edge lengths, hence the
        // doubling: a half of 0.5 becomes an edge of 1.
        ground.addComponent<BoxCollider>(layout.groundHalf * 2.0f);
        // One mesh is shared by the filters and colliders of all chunks, which differ in their
        // transforms. It gets corner vertices and no indices, and it is marked changed once they
        // are in place.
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
        // The root is added when all chunks already hang under the monster, and its mass and
        // connectivity settings are written before initialise() runs. Keep that order when adding
        // settings.
        root_ = &monster.addComponent<FractureRoot>();
        root_->fragmentMass = layout.chunkMass;
        root_->activateByConnectivity = false; // the raw scene has no such thing
        root_->initialise();
        for (const glm::vec3& start : layout.shotStarts) {
            GameObject& shot = GameObject::create("shot");
            shot.transform().setPosition(start);
            shot.addComponent<BoxCollider>(glm::vec3(layout.shotHalf * 2.0f)).setTrigger(true);
            // The shots are kinematic because step() dictates their positions; the simulation must
            // not push them off the layout's path.
            shot.addComponent<Rigidbody>().setKinematic(true);
            shots_.push_back(&shot.transform());
        }
        physics_ = &PhysicsWorld::of(world_);
    }

    // The counter goes up first, so the first call works with step 1. Shot positions come from the
    // step number, not from adding small moves, so no rounding error builds up. Shots move and
    // chunks are freed before physicsStep(), so that the same step sees both.
    void step() {
        ++steps_;
        for (std::size_t i = 0; i < shots_.size(); ++i) shots_[i]->setPosition(layout_.shotPosition(i, steps_, kStep));
        // A negative number means that no chunk is due, while 0 is a valid chunk. The layout's
        // number is used directly as the fragment index, so the two numberings have to agree.
        if (const int freed = layout_.chunkFreedAt(steps_); freed >= 0) root_->fragment(freed)->activate();
        physics_->physicsStep(kStep);
    }
    PhysicsWorld& physics() { return *physics_; }

private:
    World world_; // first: the objects below belong to it
    // This is a copy, so stepping does not depend on how long the caller's layout lives.
    BenchmarkLayout layout_;
    FractureRoot* root_ = nullptr;
    std::vector<Transform*> shots_;
    PhysicsWorld* physics_ = nullptr;
    long steps_ = 0;
};

// A pile of boxes from our components; nothing listens to their contacts.
class LayerPileScene {
public:
    explicit LayerPileScene(const PileLayout& layout) {
        GameObject& floor = GameObject::create("floor");
        floor.transform().setPosition(layout.floorCenter);
        floor.addComponent<BoxCollider>(layout.floorHalf * 2.0f).setFriction(layout.friction);
        for (const glm::vec3& center : layout.boxCenters) {
            GameObject& box = GameObject::create("box");
            box.transform().setPosition(center);
            box.addComponent<BoxCollider>(layout.boxSize).setFriction(layout.friction);
            Rigidbody& body = box.addComponent<Rigidbody>();
            body.setMass(layout.boxMass);
            body.setAngularDrag(layout.angularDrag);
            // The bodies are remembered just for sleepingBoxes(); the world keeps the objects
            // themselves.
            bodies_.push_back(&body);
        }
        physics_ = &PhysicsWorld::of(world_);
    }

    void step() { physics_->physicsStep(kStep); }
    // This walks all the boxes, so it is called in the untimed settling phase and not from step(),
    // where it would add to the layer's measured time.
    std::size_t sleepingBoxes() const {
        return static_cast<std::size_t>(std::count_if(bodies_.begin(), bodies_.end(), [](const Rigidbody* body) { return body->isSleeping(); }));
    }

private:
    World world_;
    std::vector<Rigidbody*> bodies_;
    PhysicsWorld* physics_ = nullptr;
};

// Counts the chunks a shot flies into, as the fight's projectiles listen for them.
class ShotHits : public Component {
public:
    // The address of the counter is kept, so all shots of a scene add to one total, and the
    // counter has to stay in place while contacts are being reported.
    explicit ShotHits(std::uint64_t& hits) : hits_(&hits) {}
    void onTriggerEnter(Collider&) override { ++*hits_; }

private:
    std::uint64_t* hits_;
};

// The fight's shape from our components: the shots move by their transforms like the projectiles.
class LayerFightScene {
public:
    explicit LayerFightScene(const FightLayout& layout) : layout_(layout) {
        GameObject& floor = GameObject::create("floor");
        floor.transform().setPosition(layout.floorCenter);
        floor.addComponent<BoxCollider>(layout.floorHalf * 2.0f).setFriction(layout.friction);

        GameObject& monster = GameObject::create("monster");
        monster.transform().setPosition(layout.monsterCenter);
        monster.setLayer(layout.monsterLayer);
        // The monster's one body sits on the parent. The chunks below it get trigger colliders and
        // no Rigidbody of their own.
        monster.addComponent<Rigidbody>().setKinematic(true);
        for (const glm::vec3& offset : layout.chunkOffsets) {
            GameObject& chunk = GameObject::create("chunk");
            chunk.setLayer(layout.monsterLayer);
            chunk.transform().setParent(&monster.transform());
            // The chunk is placed at the monster's centre plus its offset, so this is a world
            // position, not one relative to the parent.
            chunk.transform().setPosition(layout.monsterCenter + offset);
            chunk.addComponent<BoxCollider>(glm::vec3(layout.chunkHalf * 2.0f)).setTrigger(true);
        }
        for (const glm::vec3& start : layout.boxStarts) {
            GameObject& box = GameObject::create("box");
            box.transform().setPosition(start);
            box.addComponent<BoxCollider>(glm::vec3(layout.boxHalf * 2.0f)).setFriction(layout.friction);
            Rigidbody& body = box.addComponent<Rigidbody>();
            body.setMass(layout.boxMass);
            body.setAngularDrag(layout.angularDrag);
        }
        for (const glm::vec3& start : layout.shotStarts) {
            GameObject& shot = GameObject::create("shot");
            shot.transform().setPosition(start);
            shot.addComponent<BoxCollider>(glm::vec3(layout.shotHalf * 2.0f)).setFriction(layout.friction);
            Rigidbody& body = shot.addComponent<Rigidbody>();
            // The layout sets the whole path of a shot. Gravity would give the body a falling
            // speed on top of the positions written in step().
            body.setUseGravity(false);
            body.setAngularDrag(layout.angularDrag);
            shot.addComponent<ShotHits>(hits_);
            shots_.push_back(&body);
        }
        physics_ = &PhysicsWorld::of(world_);
    }

    // Both branches write the same layout position by different routes. Ordinary flight goes
    // through the transform, while a restart goes through the body, because the jump back to the
    // start is not part of the flight and should not count as passing through the chunks between.
    void step() {
        ++steps_;
        for (std::size_t i = 0; i < shots_.size(); ++i) {
            const glm::vec3 position = layout_.shotPosition(i, steps_, kStep);
            if (layout_.shotRestartsAt(i, steps_, kStep))
                shots_[i]->setPosition(position); // a teleport
            else
                shots_[i]->transform().setPosition(position);
        }
        physics_->physicsStep(kStep);
    }
    std::uint64_t shotHits() const { return hits_; }

private:
    World world_;
    FightLayout layout_;
    // Bodies are kept instead of transforms because step() needs both routes, and the transform
    // can be reached from the body.
    std::vector<Rigidbody*> shots_;
    std::uint64_t hits_ = 0;
    PhysicsWorld* physics_ = nullptr;
    long steps_ = 0;
};

// Seconds and nanoseconds are joined into one number: 2 s and 500,000,000 ns give 2.5. The value
// is CPU time used by the calling thread, so it is useful as a difference between two readings on
// the same thread.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU time the work takes on this thread: time the machine gives to others mid-step (other
// builds, other benches) counts for neither twin.
double secondsOf(auto&& work) {
    // Work handed to other threads would not show up in this difference, so a step has to do its
    // computing on the calling thread to be measured in full.
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

// Steps both twins one step each in turn (who goes first alternates, so neither always meets a cold
// cache) and reports the per-step times and their ratio. `sceneSteps` > 0 rebuilds both that often,
// untimed.
template <class Layer, class Raw> class SideBySide {
public:
    // The first pair is built at once, so callers can use layer() and raw() before run(), as the
    // resting pile does to settle. The factories are kept for later rebuilds; the benchmarks'
    // lambdas capture the layout by reference, so the layout must outlive this object.
    SideBySide(std::function<std::unique_ptr<Layer>()> makeLayer, std::function<std::unique_ptr<Raw>()> makeRaw)
        : makeLayer_(std::move(makeLayer)), makeRaw_(std::move(makeRaw)) {
        rebuild();
    }

    // Both old scenes are destroyed before either new one is made. Assigning the factory's result
    // straight away would construct the new World while the old one still existed. References
    // taken from layer() or raw() dangle after this call.
    void rebuild() {
        layer_.reset();
        raw_.reset();
        layer_ = makeLayer_();
        raw_ = makeRaw_();
    }
    Layer& layer() { return *layer_; }
    Raw& raw() { return *raw_; }

    // `beforeRebuild` may read the old scenes first.
    void run(benchmark::State& state, long sceneSteps, const std::function<void()>& beforeRebuild = {}) {
        // This counts steps since the last rebuild, while steps_ counts across rebuilds. With a
        // limit of 150, steps 1 to 150 use the first scenes and the rebuild happens at the start
        // of iteration 151. The last scenes are therefore never passed to `beforeRebuild`; a
        // caller that collects results must read them after run().
        long sceneStep = 0;
        for (auto _ : state) {
            if (sceneSteps > 0 && sceneStep == sceneSteps) { // untimed: manual time counts only the steps
                if (beforeRebuild) beforeRebuild();
                rebuild();
                sceneStep = 0;
            }
            double layerStep = 0, rawStep = 0;
            if (steps_ % 2 == 0) {
                layerStep = secondsOf([&] { layer_->step(); });
                rawStep = secondsOf([&] { raw_->step(); });
            } else {
                rawStep = secondsOf([&] { raw_->step(); });
                layerStep = secondsOf([&] { layer_->step(); });
            }
            layerSeconds_ += layerStep;
            rawSeconds_ += rawStep;
            ++steps_;
            ++sceneStep;
            // The reported iteration time is the sum for both twins. The cost of each one is found
            // in the counters below.
            state.SetIterationTime(layerStep + rawStep);
        }
        // The minimum of 1 avoids a division by zero when no iteration ran.
        const double steps = static_cast<double>(std::max(steps_, 1L));
        // For example, 0.6 s for the layer and 0.5 s for raw Bullet over 1000 steps give 0.6 ms,
        // 0.5 ms and a ratio of 1.2.
        state.counters["layer_ms_per_step"] = layerSeconds_ * 1e3 / steps;
        state.counters["raw_ms_per_step"] = rawSeconds_ * 1e3 / steps;
        state.counters["ratio"] = rawSeconds_ > 0 ? layerSeconds_ / rawSeconds_ : 0; // goal: at most 1.2
    }

private:
    std::function<std::unique_ptr<Layer>()> makeLayer_;
    std::function<std::unique_ptr<Raw>()> makeRaw_;
    std::unique_ptr<Layer> layer_;
    std::unique_ptr<Raw> raw_;
    double layerSeconds_ = 0, rawSeconds_ = 0;
    long steps_ = 0;
};

// The raw twin of LayerScene steps with its own step length.
struct ReferenceStepper {
    explicit ReferenceStepper(const BenchmarkLayout& layout) : scene(layout) {}
    // SideBySide calls step() without arguments. The other raw scenes are given kStep in their
    // constructors, while this one needs it on each call.
    void step() { scene.step(kStep); }
    BulletReferenceScene scene;
};

void LayerVersusRawBullet(benchmark::State& state) {
    const BenchmarkLayout layout = BenchmarkLayout::monster(static_cast<int>(state.range(0)), 20);
    SideBySide<LayerScene, ReferenceStepper> twins([&] { return std::make_unique<LayerScene>(layout); },
                                                   [&] { return std::make_unique<ReferenceStepper>(layout); });
    twins.run(state, kSceneSteps);
}
// Manual time is required with run(), which reports through SetIterationTime(); with the default
// timing, the rebuilds would be counted too.
BENCHMARK(LayerVersusRawBullet)->Arg(400)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

constexpr int kPileSide = 10, kPileHeight = 5; // 500 boxes

void RestingPileVersusRawBullet(benchmark::State& state) {
    const PileLayout layout = PileLayout::columns(kPileSide, kPileHeight, 0.01f);
    SideBySide<LayerPileScene, RawPileScene> twins([&] { return std::make_unique<LayerPileScene>(layout); },
                                                   [&] { return std::make_unique<RawPileScene>(layout, kStep); });
    const std::size_t boxes = layout.boxCenters.size();
    // Both piles are stepped together, untimed, until all boxes of both sleep. The limit of 2000
    // steps is 40 s of simulated time and keeps a pile that never rests from hanging the
    // benchmark.
    for (int i = 0; i < 2000 && (twins.layer().sleepingBoxes() < boxes || twins.raw().sleepingBoxes() < boxes); ++i) {
        twins.layer().step();
        twins.raw().step();
    }
    // The loop also ends when it runs out of steps, so the condition is checked again. Timing a
    // pile that is still awake would measure something other than rest.
    if (twins.layer().sleepingBoxes() < boxes || twins.raw().sleepingBoxes() < boxes) {
        state.SkipWithError("the pile did not fall asleep");
        return;
    }
    // Zero turns rebuilding off; a fresh pair would be awake again and spoil the measurement.
    twins.run(state, 0);
    state.counters["touching_pairs"] = static_cast<double>(twins.raw().touchingPairs());
}
BENCHMARK(RestingPileVersusRawBullet)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void SettlingPileVersusRawBullet(benchmark::State& state) {
    const PileLayout layout = PileLayout::columns(kPileSide, kPileHeight, 0.3f);
    SideBySide<LayerPileScene, RawPileScene> twins([&] { return std::make_unique<LayerPileScene>(layout); },
                                                   [&] { return std::make_unique<RawPileScene>(layout, kStep); });
    // There is no settling phase here, since the moving boxes are what is measured. Each rebuild
    // starts the drop again before a long rest can dominate the average.
    twins.run(state, 150); // 3 s: the drop, the bounces and the settling
}
BENCHMARK(SettlingPileVersusRawBullet)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void FightVersusRawBullet(benchmark::State& state) {
    const FightLayout layout = FightLayout::standard(300, 30, 20);
    SideBySide<LayerFightScene, RawFightScene> twins([&] { return std::make_unique<LayerFightScene>(layout); },
                                                     [&] { return std::make_unique<RawFightScene>(layout, kStep); });
    // Both twins must hear the same shots go through the same chunks.
    std::uint64_t layerHits = 0, rawHits = 0;
    // Each scene has its own hit counter, which is lost on a rebuild, so the totals are gathered
    // out here. In a run of 700 steps this is called after 300 and 600 steps, and the call after
    // run() adds the last 100.
    const auto count = [&] {
        layerHits += twins.layer().shotHits();
        rawHits += twins.raw().shotHits();
    };
    twins.run(state, 300, count); // 6 s: the boxes fall, settle and sleep
    count();
    state.counters["layer_shot_hits"] = static_cast<double>(layerHits);
    state.counters["raw_shot_hits"] = static_cast<double>(rawHits);
}
BENCHMARK(FightVersusRawBullet)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void ClosestRayThroughChunks(benchmark::State& state) {
    const BenchmarkLayout layout = BenchmarkLayout::monster(400, 0);
    LayerScene scene(layout);
    // No physicsStep() runs in this benchmark, so the positions set while building the scene are
    // handed to the physics explicitly before the first ray.
    scene.physics().syncTransforms();
    // The fixed seed repeats the same sequence of rays from run to run, which keeps the timings
    // and the hit share comparable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-5.0f, 5.0f), up(0.0f, 5.0f);
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        hits += scene.physics().raycast({across(random), up(random), 0}, {0, 0, 1}, 30.0f, Layers::kAllLayers, hit);
    }
    state.SetItemsProcessed(state.iterations());
    // This is the fraction of rays that hit: 300 hits in 1000 rays give 0.3. Compare it with the
    // raw benchmark's share, since rays that miss may cost a different amount.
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
        // This call takes two end points where the layer takes a direction and a length. Adding 30
        // along z describes the same segment as direction (0, 0, 1) with length 30.
        hits += scene.raycast(from, from + glm::vec3(0, 0, 30));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(ClosestRayThroughChunksRaw);

} // namespace
