// One frame of the runner's game logic (physics, triggers, gates, packs, buckets, shots, tweens; no
// drawing) on a course of 40 gates, 10 packs and 2 buckets built from the shipped parts, with the boat
// sailing through it firing triple volleys at the shortest interval. Goal: under 0.5 ms a frame in
// the release build.
#include "Project/Ammo/RunnerConveyor.h"
#include "Project/Ammo/AmmoPackBase.h"
#include "Project/Shooting/RunnerProjectile.h"
#include "Project/Shooting/RunnerShooter.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/DataFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kCourseEnd = 250.0f;

void place(const std::string& part, glm::vec3 at) {
    engine::instantiate(engine::Template::load("@templates/runner/" + part + ".json"), at, engine::math::identity());
}

// 20 rows of gate pairs 12 apart, a pack between every other pair of rows, two buckets.
std::unique_ptr<engine::World> buildCourse() {
    auto world = std::make_unique<engine::World>();
    engine::PhysicsWorld::of(*world);
    {
        engine::World::ActivationBatch batch(*world);
        for (int row = 0; row < 20; ++row) {
            const float z = 15.0f + 12.0f * static_cast<float>(row);
            const char* kind = row % 3 == 1 ? "fire_rate_gate" : "money_gate";
            place(kind, {-2.5f, 0, z});
            place(row % 3 == 1 ? "fire_range_gate" : "money_gate", {2.5f, 0, z});
        }
        for (int pack = 0; pack < 10; ++pack)
            place("pack_place", {pack % 2 ? 2.5f : -2.5f, 0, 21.0f + 24.0f * static_cast<float>(pack)});
        place("bucket", {0, 0, 100});
        place("bucket", {0, 0, 196});
        engine::GameObject::create("Conveyor").addComponent<RunnerConveyor>();
        engine::instantiate(engine::Template::load("@templates/runner/boat.json"), glm::vec3(0, 0, 0), engine::math::identity());
    }
    // What the pack offer's announcement does: every place builds its pack.
    for (AmmoPackBase* place : engine::findObjectsOfType<AmmoPackBase>()) place->UpgradeAmmoPacks(1);
    PlayerController& boat = *PlayerController::Instance();
    boat.m_AutoMoveForward = true;
    RunnerShooter& shooter = *RunnerShooter::OfPlayer();
    // What the first touch starts: the conveyor collects the buckets, fire begins.
    engine::findObjectOfType<RunnerConveyor>()->StartConveyor();
    shooter.StartShooting();
    shooter._tripleShoot = true;
    shooter._rateIncrease = 10.0f; // the 0.14 s floor
    for (int i = 0; i < 30; ++i) world->frame(kFrame); // starts, first volleys
    return world;
}

void RunnerCourseUnderFullFire(benchmark::State& state) {
    engine::log::setMinimumLevel(engine::LogLevel::Error);
    engine::DataFolder::set(std::filesystem::temp_directory_path() / "wakefire-bench-runner");
    std::unique_ptr<engine::World> world = buildCourse();
    long shots = 0, hits = 0, frames = 0;
    const auto volleys = RunnerShooter::volleyEvent.add([&](int n) { shots += n; });
    const auto struck = RunnerProjectile::hitEvent.add([&](engine::GameObject&) { ++hits; });
    for (auto _ : state) {
        ++frames;
        if (PlayerController::Instance()->transform().position().z > kCourseEnd) {
            state.PauseTiming();
            world.reset();
            world = buildCourse();
            state.ResumeTiming();
        }
        world->frame(kFrame);
    }
    RunnerShooter::volleyEvent.remove(volleys);
    RunnerProjectile::hitEvent.remove(struck);
    state.counters["objects"] = static_cast<double>(world->objectCount());
    state.counters["shots/frame"] = static_cast<double>(shots) / static_cast<double>(frames);
    state.counters["hits/frame"] = static_cast<double>(hits) / static_cast<double>(frames);
}
BENCHMARK(RunnerCourseUnderFullFire)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
