#include "engine/core/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
World* currentWorld = nullptr;
// Absorbs the rounding of summed frame times so a wait of 1 s with 0.1 s frames ends on frame 10.
constexpr double kTimeTolerance = 1e-7;
} // namespace

struct World::RoutineEntry {
    std::uint64_t id;
    Ref<Component> host;
    const Component* hostAddress;
    std::vector<Routine::Handle> stack; // root first, innermost nested routine last
    WaitPhase phase = WaitPhase::Frame;
    double resumeAt = 0;
    bool realtime = false;
    long issuedFrame = 0;
    long issuedStep = 0;
    long issuedPass = 0;
    bool finished = false;
    bool running = false; // inside one of its own steps: its frames are in use

    Routine::Handle leaf() const { return stack.back(); }
};

World::World() : previous_(currentWorld) { currentWorld = this; }

World::~World() {
    // Components see a clean ending: routines first, then every object.
    for (auto& entry : routines_) finish(*entry);
    routines_.clear();
    // Last first: removing from the end of the root list is cheap.
    const std::vector<GameObject*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) destroyNow(**it);
    systems_.clear();
    currentWorld = previous_;
}

// By index: a system may install another from inside its own call.
template <class F> void World::forEachSystem(F&& call) {
    for (std::size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
}

World& World::current() {
    if (!currentWorld) throw std::logic_error("no engine world is running");
    return *currentWorld;
}

bool World::hasCurrent() { return currentWorld != nullptr; }

GameObject& World::createObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& created = *object;
    owned_.emplace(&created, std::move(object));
    roots_.push_back(&created);
    created.transform_ = &created.addComponent<Transform>();
    return created;
}

void World::addRoot(GameObject& object) { roots_.push_back(&object); }

void World::removeRoot(GameObject& object) {
    const auto found = std::find(roots_.rbegin(), roots_.rend(), &object);
    if (found != roots_.rend()) roots_.erase(std::next(found).base());
}

// ---- Life cycle -------------------------------------------------------------------------------

World::ActivationBatch::ActivationBatch(World& world) : world_(world) { ++world_.openBatches_; }

World::ActivationBatch::~ActivationBatch() {
    if (--world_.openBatches_ == 0) world_.flushActivationBatch();
}

void World::componentAttached(Component& component) {
    if (!component.gameObject().activeInHierarchy()) return; // created on first activation
    if (openBatches_ > 0) {
        batchQueue_.emplace_back(component);
        return;
    }
    activateComponent(component);
}

void World::flushActivationBatch() {
    const std::vector<Ref<Component>> queued = std::move(batchQueue_);
    batchQueue_.clear();
    for (const Ref<Component>& ref : queued) {
        Component* component = ref.get();
        if (component && component->gameObject().activeInHierarchy()) activateComponent(*component);
    }
}

void World::activateComponent(Component& component) {
    if (component.destroyQueued_) return;
    if (!component.created_) {
        if (openBatches_ > 0) {
            batchQueue_.emplace_back(component);
            return;
        }
        component.created_ = true;
        component.worldIndex_ = components_.size();
        components_.push_back(&component);
        const auto life = component.lifeToken();
        guardedCall(component.typeName() + ".onCreate", [&] { component.onCreate(); });
        if (!life->alive || !component.gameObject().activeInHierarchy()) return;
    }
    if (!component.enabled_ || component.enableCalled_) return;
    component.enableCalled_ = true;
    guardedCall(component.typeName() + ".onEnable", [&] { component.onEnable(); });
    if (!component.started_) queueStart(component);
}

void World::deactivateComponent(Component& component) {
    // Deactivating the object stops its routines; disabling a component alone does not.
    if (!component.gameObject().activeInHierarchy() || component.destroyQueued_) stopRoutinesOf(component);
    if (!component.enableCalled_) return;
    component.enableCalled_ = false;
    guardedCall(component.typeName() + ".onDisable", [&] { component.onDisable(); });
}

void World::queueStart(Component& component) {
    if (component.startQueued_ || component.started_) return;
    component.startQueued_ = true;
    startQueue_.emplace_back(component);
}

void World::runStarts() {
    // Starts may create components whose start must also precede their first frame call.
    while (!startQueue_.empty()) {
        const std::vector<Ref<Component>> queued = std::move(startQueue_);
        startQueue_.clear();
        for (const Ref<Component>& ref : queued) {
            Component* component = ref.get();
            if (!component) continue;
            component->startQueued_ = false;
            if (component->started_ || !component->isActiveAndEnabled()) continue;
            component->started_ = true;
            guardedCall(component->typeName() + ".onStart", [&] { component->onStart(); });
        }
    }
}

void World::callEach(void (Component::*hook)(), const char* what) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (!component || !component->started_ || !component->isActiveAndEnabled()) continue;
        try {
            (component->*hook)();
        } catch (const std::exception& error) {
            log::error("{}.{}: {}", component->typeName(), what, error.what());
        } catch (...) {
            log::error("{}.{}: unknown error", component->typeName(), what);
        }
    }
}

void World::queueDestroy(GameObject& object) {
    if (object.destroyQueued_) return;
    object.visitHierarchy(true, [](const GameObject& each) {
        const_cast<GameObject&>(each).destroyQueued_ = true;
        return true;
    });
    destroyObjects_.emplace_back(object);
}

void World::queueDestroy(Component& component) {
    if (component.destroyQueued_) return;
    if (dynamic_cast<Transform*>(&component)) {
        log::error("A Transform cannot be removed from '{}'", component.gameObject().name());
        return;
    }
    destroyComponents_.emplace_back(component);
}

void World::destroyNow(Component& component) {
    if (!component.isAlive()) return;
    GameObject& object = component.gameObject();
    component.destroyQueued_ = true;
    deactivateComponent(component);
    stopRoutinesOf(component);
    if (component.created_)
        guardedCall(component.typeName() + ".onDestroy", [&] { component.onDestroy(); });
    forgetComponent(component);
    auto& list = object.components_;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& each) { return each.get() == &component; });
    if (found == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*found);
    list.erase(found);
    owned.reset();
}

void World::destroyNow(GameObject& object) {
    if (!object.isAlive() || !owned_.contains(&object)) return;
    object.visitHierarchy(true, [](const GameObject& each) {
        const_cast<GameObject&>(each).destroyQueued_ = true;
        return true;
    });
    // Disable hooks run down the hierarchy while it is still whole.
    if (object.activeInHierarchy()) {
        object.visitHierarchy(false, [this](const GameObject& each) {
            for (const auto& component : each.components_) deactivateComponent(*component);
            return true;
        });
    }
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) destroyNow(child->gameObject());

    for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it) {
        Component& component = **it;
        stopRoutinesOf(component);
        if (component.created_)
            guardedCall(component.typeName() + ".onDestroy", [&] { component.onDestroy(); });
        forgetComponent(component);
    }
    object.transform().removeFromParent();
    object.markDead();
    // Components die before the object so their destructors can still reach it.
    while (!object.components_.empty()) object.components_.pop_back();
    owned_.erase(&object);
}

void World::destroyQueued() {
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        const auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (const Ref<Component>& ref : components)
            if (Component* component = ref.get()) destroyNow(*component);
        const auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* object = ref.get()) destroyNow(*object);
    }
}

void World::forgetComponent(Component& component) {
    if (component.worldIndex_ < components_.size() && components_[component.worldIndex_] == &component)
        components_[component.worldIndex_] = nullptr;
}

void World::compactComponents() {
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
}

// ---- The frame ---------------------------------------------------------------------------------

void World::advanceTime(double realDeltaSeconds) {
    const double unscaled = std::clamp(realDeltaSeconds, 0.0, static_cast<double>(clock_.maximumDeltaTime));
    clock_.unscaledDeltaTime = static_cast<float>(unscaled);
    clock_.deltaTime = static_cast<float>(unscaled * clock_.timeScale);
    clock_.unscaledTime += unscaled;
    clock_.time += unscaled * clock_.timeScale;
    clock_.physicsAccumulator += unscaled * clock_.timeScale;
    ++clock_.frameCount;
}

void World::runPhysicsSteps() {
    const double step = clock_.fixedDeltaTime;
    const float frameDelta = clock_.deltaTime;
    while (clock_.physicsAccumulator + kTimeTolerance >= step) {
        clock_.physicsAccumulator -= step;
        clock_.fixedTime += step;
        clock_.inPhysicsStep = true;
        clock_.deltaTime = clock_.fixedDeltaTime;
        ++physicsStepCount_;
        callEach(&Component::onPhysicsStep, "onPhysicsStep");
        resumeRoutines(WaitPhase::PhysicsStep);
        forEachSystem([&](WorldSystem& system) { system.physicsStep(clock_.fixedDeltaTime); });
        clock_.inPhysicsStep = false;
        clock_.deltaTime = frameDelta;
    }
}

void World::frame(double realDeltaSeconds) {
    advanceTime(realDeltaSeconds);
    runStarts();
    runPhysicsSteps();
    runStarts();

    callEach(&Component::onUpdate, "onUpdate");
    resumeRoutines(WaitPhase::Frame);
    forEachSystem([&](WorldSystem& system) { system.update(clock_.deltaTime); });

    callEach(&Component::onLateUpdate, "onLateUpdate");
    forEachSystem([&](WorldSystem& system) { system.lateUpdate(clock_.deltaTime); });
    switchSceneIfAllowed();

    forEachSystem([&](WorldSystem& system) { system.render(); });

    resumeRoutines(WaitPhase::EndOfFrame);
    ++endOfFramePass_;
    destroyQueued();
    compactComponents();
    compactRoutines();
    forEachSystem([&](WorldSystem& system) { system.endOfFrame(); });
}

// ---- Routines ------------------------------------------------------------------------------------

RoutineHandle World::startRoutine(Component& host, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++lastRoutineId_;
    entry->host = Ref<Component>(host);
    entry->hostAddress = &host;
    entry->stack.push_back(routine.release());
    RoutineEntry& started = *entry;
    routines_.push_back(std::move(entry));
    const RoutineHandle handle{started.id};
    // Runs at once until its first wait. The entry may move when the list grows: look it up again.
    resume(started);
    return handle;
}

void World::resume(RoutineEntry& entry) {
    while (!entry.finished) {
        Routine::Handle leaf = entry.leaf();
        leaf.promise().waiting = false;
        entry.running = true;
        leaf.resume();
        entry.running = false;
        if (entry.finished) { // stopped from inside its own step (its host switched off): free it now
            destroyFrames(entry);
            return;
        }
        if (leaf.done()) {
            if (entry.stack.size() == 1) {
                if (leaf.promise().error) {
                    try {
                        std::rethrow_exception(leaf.promise().error);
                    } catch (const std::exception& error) {
                        log::error("Routine on '{}' ended with an error: {}", entry.hostAddress->gameObject().name(),
                                   error.what());
                    } catch (...) {
                        log::error("Routine ended with an unknown error");
                    }
                }
                finish(entry);
                return;
            }
            entry.stack.pop_back(); // the parent's await takes the child's frame and result
            continue;
        }
        if (auto* nested = std::get_if<detail::WaitNested>(&leaf.promise().wait)) {
            entry.stack.push_back(Routine::Handle::from_address(nested->child.address()));
            continue;
        }
        scheduleWait(entry);
        return;
    }
}

void World::scheduleWait(RoutineEntry& entry) {
    const detail::Wait& wait = entry.leaf().promise().wait;
    entry.issuedFrame = clock_.frameCount;
    entry.issuedStep = physicsStepCount_;
    entry.issuedPass = endOfFramePass_;
    entry.realtime = false;
    if (std::holds_alternative<detail::WaitPhysicsStep>(wait)) {
        entry.phase = WaitPhase::PhysicsStep;
    } else if (std::holds_alternative<detail::WaitEndOfFrame>(wait)) {
        entry.phase = WaitPhase::EndOfFrame;
    } else {
        entry.phase = WaitPhase::Frame;
        if (const auto* seconds = std::get_if<detail::WaitSeconds>(&wait)) entry.resumeAt = clock_.time + seconds->seconds;
        if (const auto* seconds = std::get_if<detail::WaitRealtimeSeconds>(&wait)) {
            entry.resumeAt = clock_.unscaledTime + seconds->seconds;
            entry.realtime = true;
        }
    }
}

bool World::ready(const RoutineEntry& entry, WaitPhase phase) const {
    if (entry.finished || entry.phase != phase) return false;
    switch (phase) {
    case WaitPhase::PhysicsStep: return physicsStepCount_ > entry.issuedStep;
    case WaitPhase::EndOfFrame: return endOfFramePass_ >= entry.issuedPass;
    case WaitPhase::Done: return false;
    case WaitPhase::Frame: break;
    }
    if (clock_.frameCount <= entry.issuedFrame) return false;
    const detail::Wait& wait = entry.leaf().promise().wait;
    if (std::holds_alternative<detail::WaitSeconds>(wait))
        return clock_.time + kTimeTolerance >= entry.resumeAt;
    if (std::holds_alternative<detail::WaitRealtimeSeconds>(wait))
        return clock_.unscaledTime + kTimeTolerance >= entry.resumeAt;
    if (const auto* until = std::get_if<detail::WaitUntil>(&wait)) {
        bool holds = false;
        const bool ok = guardedCall("routine wait condition", [&] { holds = until->condition(); });
        return holds || !ok; // a failing condition ends the wait rather than spinning on errors
    }
    return true;
}

void World::resumeRoutines(WaitPhase phase) {
    // Only routines that existed when the pass began are looked at; new ones wait their turn.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry* entry = routines_[i].get();
        if (!entry->host) {
            finish(*entry);
            continue;
        }
        if (!ready(*entry, phase)) continue;
        resume(*entry);
    }
}

void World::finish(RoutineEntry& entry) {
    if (entry.finished) return;
    entry.finished = true;
    // A routine that stops itself (deactivating its own object) is still executing: its frames go
    // once its step has suspended.
    if (!entry.running) destroyFrames(entry);
}

void World::destroyFrames(RoutineEntry& entry) {
    // Innermost first: a parent's frame does not own its awaited child.
    for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) it->destroy();
    entry.stack.clear();
}

void World::stopRoutine(RoutineHandle handle) {
    for (auto& entry : routines_)
        if (entry->id == handle.id) finish(*entry);
}

void World::stopRoutinesOf(const Component& host) {
    for (auto& entry : routines_)
        if (entry->hostAddress == &host) finish(*entry);
}

std::size_t World::runningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& entry) { return !entry->finished; }));
}

void World::compactRoutines() {
    std::erase_if(routines_, [](const auto& entry) { return entry->finished; });
}

// ---- Scenes ------------------------------------------------------------------------------------

bool World::sceneExists(std::string_view name) const { return sceneSource_ && sceneSource_->exists(name); }

void World::loadScene(std::string_view name) {
    pendingScene_ = std::make_shared<SceneLoadOperation>(std::string(name), clock_.frameCount - 1);
}

std::shared_ptr<SceneLoadOperation> World::loadSceneAsync(std::string_view name) {
    pendingScene_ = std::make_shared<SceneLoadOperation>(std::string(name), clock_.frameCount);
    return pendingScene_;
}

void World::switchSceneIfAllowed() {
    if (!pendingScene_ || !pendingScene_->allowSceneActivation) return;
    // A background load takes at least one frame.
    if (clock_.frameCount <= pendingScene_->requestedFrame_) return;
    const auto operation = std::move(pendingScene_);
    pendingScene_.reset();
    activateScene(operation->sceneName());
    operation->done_ = true;
}

void World::unloadSceneObjects() {
    const std::vector<GameObject*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (!(*it)->keepAcrossLoads_) destroyNow(**it);
}

bool World::activateScene(const std::string& name) {
    if (!sceneExists(name)) {
        log::error("Scene '{}' is not part of the game", name);
        return false;
    }
    unloadSceneObjects();
    activeScene_ = name;
    clock_.sceneLoadTime = clock_.time;
    bool built = false;
    {
        ActivationBatch batch(*this);
        built = sceneSource_->build(*this, name);
    }
    if (!built) {
        log::error("Scene '{}' could not be built", name);
        return false;
    }
    log::info("Scene '{}' is active", name);
    forEachSystem([&](WorldSystem& system) { system.sceneLoaded(name); });
    sceneActivated.raise(name);
    return true;
}

bool World::loadSceneNow(std::string_view name) {
    if (!sceneExists(name)) {
        log::error("Scene '{}' is not part of the game", name);
        return false;
    }
    return activateScene(std::string(name));
}

} // namespace engine
