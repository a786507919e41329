/*
 * Drives a running game: frame advances the clock, then runs starts, physics steps, hooks,
 * routines, systems, a scene switch and rendering in a fixed order, with queued removals near the
 * end. Most other members forward to the State that the World owns, which holds the queues, hook
 * lists, routines and scenes. One process-wide pointer names the current world and each world
 * remembers the one before it, so nested worlds must be destroyed in reverse order of creation.
 */
#include "engine/core/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/detail/WorldState.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace engine {
namespace {

World* currentWorld = nullptr;
bool measuringFrameCpu = false;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Negative deltas become 0 and long ones are cut to maximumDeltaTime, which bounds what a stall
// adds to the physics accumulator. With the default limit of 1/3 and a timeScale of 0.5, a real
// delta of 0.5 s gives an unscaledDeltaTime of 0.333 and adds 0.167 to time and to the
// accumulator.
void advanceTime(Clock& clock, double realDeltaSeconds) {
    const double unscaled = std::clamp(realDeltaSeconds, 0.0, static_cast<double>(clock.maximumDeltaTime));
    clock.unscaledDeltaTime = static_cast<float>(unscaled);
    clock.deltaTime = static_cast<float>(unscaled * clock.timeScale);
    clock.unscaledTime += unscaled;
    clock.time += unscaled * clock.timeScale;
    clock.physicsAccumulator += unscaled * clock.timeScale;
    ++clock.frameCount;
}

} // namespace

// State is built before currentWorld changes, so its constructor still runs with the previous
// world as current.
World::World() : state_(std::make_unique<State>(*this)) {
    state_->previousWorld = currentWorld;
    currentWorld = this;
}

World::~World() {
    // Components see a clean ending: routines first, then every object, then the systems.
    state_->routines.stopAll();
    state_->destroyAllObjects();
    systems_.clear();
    // Restored last, so current() still returns this world while its objects and systems are torn
    // down.
    currentWorld = state_->previousWorld;
}

World& World::current() {
    if (!currentWorld) throw std::logic_error("no engine world is running");
    return *currentWorld;
}

bool World::hasCurrent() { return currentWorld != nullptr; }

void World::measureFrameCpu(bool on) { measuringFrameCpu = on; }

void World::frame(double realDeltaSeconds) {
    const double cpuAtStart = measuringFrameCpu ? threadCpuSeconds() : 0.0;
    State& state = *state_;
    advanceTime(clock_, realDeltaSeconds);
    state.starts.runAll();
    state.runPhysicsSteps();
    // Runs again so that components queued during the physics steps can start before Update, which
    // skips those not yet started.
    state.starts.runAll();

    state.hooks.callEach(FrameHook::Update, "onUpdate");
    state.routines.resume(RoutineScheduler::Phase::Frame);
    state.forEachSystem([&](WorldSystem& system) { system.update(clock_.deltaTime); });

    state.hooks.callEach(FrameHook::LateUpdate, "onLateUpdate");
    state.forEachSystem([&](WorldSystem& system) { system.lateUpdate(clock_.deltaTime); });
    // Comes before rendering, so a switch made here is drawn in the same frame.
    state.scenes.switchIfAllowed();

    state.forEachSystem([&](WorldSystem& system) { system.render(); });

    state.routines.resume(RoutineScheduler::Phase::EndOfFrame);
    state.routines.countEndOfFramePass();
    state.removals.removeAll(state);
    // Removals empty hook slots, so closing the gaps has to follow them.
    state.hooks.closeGaps();
    state.routines.dropFinished();
    state.forEachSystem([&](WorldSystem& system) { system.endOfFrame(); });
    if (measuringFrameCpu) clock_.frameCpuSeconds = threadCpuSeconds() - cpuAtStart;
}

GameObject& World::createObject(std::string name) { return state_->createObject(std::move(name)); }

const std::vector<GameObject*>& World::roots() const { return state_->roots(); }

std::size_t World::objectCount() const { return state_->objectCount(); }

// Tied to scope: the destructor closes the batch even when an exception leaves the block.
World::ActivationBatch::ActivationBatch(World& world) : world_(world) { world_.state_->openActivationBatch(); }

World::ActivationBatch::~ActivationBatch() { world_.state_->closeActivationBatch(); }

void World::setSceneSource(std::shared_ptr<SceneSource> source) { state_->scenes.setSource(std::move(source)); }

SceneSource* World::sceneSource() const { return state_->scenes.source(); }

bool World::sceneExists(std::string_view name) const { return state_->scenes.exists(name); }

// Dates the request one frame back: in frame 10 it passes 9, where loadSceneAsync passes 10.
void World::loadScene(std::string_view name) { state_->scenes.request(name, clock_.frameCount - 1); }

std::shared_ptr<SceneLoadOperation> World::loadSceneAsync(std::string_view name) {
    return state_->scenes.request(name, clock_.frameCount);
}

const std::string& World::activeSceneName() const { return state_->scenes.activeName(); }

bool World::loadSceneNow(std::string_view name) { return state_->scenes.activate(std::string(name)); }

void World::setFallbackScene(std::string name) { state_->scenes.setFallback(std::move(name)); }

int World::failedSceneSwitches() const { return state_->scenes.failedSwitches(); }

std::uint64_t World::hierarchyChangeCount() const { return state_->hierarchyChangeCount(); }

std::uint64_t World::componentAttachCount() const { return state_->componentAttachCount(); }

std::vector<Component*> World::componentsMatching(TypeMatches& matches, IsA isA, bool includeInactive, bool firstOnly) const {
    return state_->componentsMatching(matches, isA, includeInactive, firstOnly);
}

std::uint64_t World::attachesMatching(TypeMatches& matches, IsA isA) const { return state_->attachesMatching(matches, isA); }

std::size_t World::runningRoutineCount() const { return state_->routines.runningCount(); }

} // namespace engine
