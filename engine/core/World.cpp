/*
 * Runs a game world: it owns the objects and drives component hooks, coroutine routines, engine
 * systems and scene switches in a fixed order each frame. Hooks, routines and systems may create,
 * destroy or stop things while a list is being walked, so the walks use indexes, copies, weak
 * references or life tokens. Removed entries are first only marked or nulled, then erased by the
 * compaction at the end of frame(). Components move through creation, enabling and a queued start
 * before their first frame hook. Scene switches reuse the same activation and destruction paths,
 * with activation held back until the whole scene is built.
 */
#include "engine/core/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {
// Worlds nest like a stack: each constructor saves the previous pointer and the destructor puts it
// back, so a nested world must end before the one it was made in.
World* currentWorld = nullptr;
// Absorbs the rounding of summed frame times so a wait of 1 s with 0.1 s frames ends on frame 10.
constexpr double kTimeTolerance = 1e-7;
} // namespace

// One started routine with the chain of coroutine frames it has entered. The handles in the stack
// do not free their frames by themselves; destroyFrames must do it, except for a finished child,
// whose frame passes to its parent's await.
struct World::RoutineEntry {
    std::uint64_t id;
    Ref<Component> host;
    // Compared by stopRoutinesOf to find the host's routines; it is not followed, so it needs no
    // living component behind it.
    const Component* hostAddress;
    std::vector<Routine::Handle> stack; // root first, innermost nested routine last
    WaitPhase phase = WaitPhase::Frame;
    // Measured on clock_.time for a wait in seconds and on clock_.unscaledTime for a realtime
    // wait; other waits leave it unused.
    double resumeAt = 0;
    bool realtime = false;
    // This counter and the next are copied when a wait begins. ready() asks for a higher value, so
    // a frame or physics wait cannot end in the same frame or step that issued it.
    long issuedFrame = 0;
    long issuedStep = 0;
    long issuedPass = 0;
    bool finished = false;
    bool running = false; // inside its step or its wait condition: the frames must outlive the call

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
    // Systems outlive the objects, so disable and destroy hooks can still reach them through
    // system(). The current pointer is restored last for the same reason: hooks that call
    // current() still get this world.
    systems_.clear();
    currentWorld = previous_;
}

// By index: a system may install another from inside its own call.
template <class F> void World::forEachSystem(F&& call) {
    // The size is read again on each turn, so a system installed during the pass is called in that
    // same pass. Systems are held by pointer, so the one being called stays in place when the
    // vector grows.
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
    // The map owns the object under its own address, which is how destroyNow recognises objects of
    // this world. The reference stays valid because only the pointer moves.
    owned_.emplace(&created, std::move(object));
    roots_.push_back(&created);
    created.transform_ = &created.addComponent<Transform>();
    return created;
}

void World::addRoot(GameObject& object) { roots_.push_back(&object); }

void World::removeRoot(GameObject& object) {
    // The search runs from the back, where the teardown loops take their roots first. A reverse
    // iterator's base() points one element further on, hence std::next: for roots A, B, C and
    // object C, found is rbegin() and std::next(found).base() is the position of C itself.
    const auto found = std::find(roots_.rbegin(), roots_.rend(), &object);
    if (found != roots_.rend()) roots_.erase(std::next(found).base());
}

// ---- Life cycle -------------------------------------------------------------------------------

World::ActivationBatch::ActivationBatch(World& world) : world_(world) { ++world_.openBatches_; }

World::ActivationBatch::~ActivationBatch() {
    // Only the outermost batch flushes. The count is already zero by then, so components that
    // hooks add during the flush activate at once instead of queueing.
    if (--world_.openBatches_ == 0) world_.flushActivationBatch();
}

void World::componentAttached(Component& component) {
    // Counted before the early return, so components on inactive objects move the counter too.
    ++componentAttachCount_;
    if (!component.gameObject().activeInHierarchy()) return; // created on first activation
    if (openBatches_ > 0) {
        batchQueue_.emplace_back(component);
        return;
    }
    activateComponent(component);
}

void World::flushActivationBatch() {
    // The queue is taken over before any hook runs, because a hook may open and close a batch of
    // its own, which fills and flushes batchQueue_ again. Entries whose component died or whose
    // object went inactive in the meantime are passed over.
    const std::vector<Ref<Component>> queued = std::move(batchQueue_);
    batchQueue_.clear();
    for (const Ref<Component>& ref : queued) {
        Component* component = ref.get();
        if (component && component->gameObject().activeInHierarchy()) activateComponent(*component);
    }
}

// Can be called repeatedly: created_ and enableCalled_ let each stage run only when it is due. A
// component that is disabled from the start gets onCreate now and onEnable on a later call, once
// it is enabled.
void World::activateComponent(Component& component) {
    if (component.destroyQueued_) return;
    if (!component.created_) {
        // Activation can also arrive here without passing through componentAttached, so the batch
        // is checked again. A component queued twice does no harm, as the second pass finds
        // created_ and enableCalled_ set.
        if (openBatches_ > 0) {
            batchQueue_.emplace_back(component);
            return;
        }
        component.created_ = true;
        for (std::size_t hook = 0; hook < kFrameHookCount; ++hook) {
            // Remembers the position in each hook list so that forgetComponent can clear it
            // without a search.
            component.hookSlots_[hook] = hookLists_[hook].size();
            hookLists_[hook].push_back(&component);
        }
        // onCreate may destroy this component. The token outlives it, so it is tested before any
        // member is touched again.
        const auto life = component.lifeToken();
        guardedCall(component.typeName() + ".onCreate", [&] { component.onCreate(); });
        if (!life->alive || !component.gameObject().activeInHierarchy()) return;
    }
    if (!component.enabled_ || component.enableCalled_) return;
    // Set before the hook runs, so that a component which disables itself inside onEnable still
    // gets the matching onDisable and is not enabled twice.
    component.enableCalled_ = true;
    const auto life = component.lifeToken();
    guardedCall(component.typeName() + ".onEnable", [&] { component.onEnable(); });
    if (life->alive && !component.started_) queueStart(component);
}

void World::deactivateComponent(Component& component) {
    // Deactivating the object stops its routines; disabling a component alone does not.
    if (!component.gameObject().activeInHierarchy() || component.destroyQueued_) stopRoutinesOf(component);
    // onDisable answers only an earlier onEnable. started_ is left as it is, so enabling the
    // component again does not repeat onStart.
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
            // Cleared before the checks below: a component that is disabled at this moment loses
            // its place, and activateComponent can queue it again when it is next enabled.
            component->startQueued_ = false;
            if (component->started_ || !component->isActiveAndEnabled()) continue;
            component->started_ = true;
            guardedCall(component->typeName() + ".onStart", [&] { component->onStart(); });
        }
    }
}

namespace {
void (Component::*hookMember(FrameHook hook))() {
    switch (hook) {
    case FrameHook::PhysicsStep: return &Component::onPhysicsStep;
    case FrameHook::Update: return &Component::onUpdate;
    case FrameHook::LateUpdate: return &Component::onLateUpdate;
    }
    return &Component::onUpdate;
}
} // namespace

// Calls one hook on each started, active and enabled component, in creation order. The count is
// fixed at the start, so components created during the pass are left out; the list may grow
// meanwhile, but it does not shrink, because removals only null their slot until compactHookLists.
void World::callEach(FrameHook hook, const char* what) {
    const auto member = hookMember(hook);
    auto& list = hookLists_[static_cast<std::size_t>(hook)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component || !component->started_ || !component->isActiveAndEnabled()) continue;
        // A hook that destroyed its own component before throwing leaves its slot empty.
        const auto name = [&] { return list[i] == component ? component->typeName() : std::string("Component"); };
        // Written out instead of using guardedCall so that the name string is built only when
        // something fails, not on each call of each frame. An error ends this component's call
        // alone; the loop goes on with the next one.
        try {
            (component->*member)();
        } catch (const std::exception& error) {
            log::error("{}.{}: {}", name(), what, error.what());
        } catch (...) {
            log::error("{}.{}: unknown error", name(), what);
        }
        // The slot is compared before the component is used, because the hook may have deleted it.
        // A component that turns out not to use this hook gives up its slot, which saves the call
        // in later frames.
        if (list[i] == component && component->ignoresFrameHook(hook)) {
            list[i] = nullptr;
            hookListsHaveGaps_ = true;
        }
    }
}

void World::queueDestroy(GameObject& object) {
    // The whole hierarchy is marked but only the top object is queued; destroyNow reaches the
    // children from there. Asking again for the object or one of its marked descendants therefore
    // adds nothing.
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

void World::callOnDestroy(Component& component) {
    // onDestroy pairs with onCreate: a component that was never created gets neither, and one that
    // was gets onDestroy once.
    if (!component.created_ || component.destroyHookCalled_) return;
    component.destroyHookCalled_ = true;
    guardedCall(component.typeName() + ".onDestroy", [&] { component.onDestroy(); });
}

void World::destroyNow(Component& component) {
    if (!component.isAlive() || component.destroying_) return;
    if (dynamic_cast<Transform*>(&component)) {
        log::error("A Transform cannot be removed from '{}'", component.gameObject().name());
        return;
    }
    // destroying_ stops a hook that destroys the same component from entering here again.
    // destroyQueued_ makes deactivateComponent stop the routines and keeps activateComponent from
    // enabling it again.
    component.destroying_ = true;
    component.destroyQueued_ = true;
    // A hook may destroy the whole object, this component with it.
    const auto life = component.lifeToken();
    deactivateComponent(component);
    if (!life->alive) return;
    // Catches routines that onDisable has just started.
    stopRoutinesOf(component);
    callOnDestroy(component);
    if (!life->alive) return;
    forgetComponent(component);
    auto& list = component.gameObject().components_;
    // Looked up only now, since the hooks may have changed the list. The pointer is moved out and
    // the slot erased before the destructor runs, so the destructor meets a consistent list.
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& each) { return each.get() == &component; });
    if (found == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*found);
    list.erase(found);
    owned.reset();
}

// Order matters here: disable hooks for the whole hierarchy, then the children's full removal,
// then this object's own destroy hooks, and only then the destructors. The reference is dead once
// this returns, unless one of the opening checks turned the call away.
void World::destroyNow(GameObject& object) {
    if (!object.isAlive() || object.destroying_ || !owned_.contains(&object)) return;
    object.destroying_ = true;
    object.visitHierarchy(true, [](const GameObject& each) {
        const_cast<GameObject&>(each).destroyQueued_ = true;
        return true;
    });
    // Disable hooks run down the hierarchy while it is still whole. Hooks may destroy components or
    // objects at once, so every walk goes over references taken before it.
    if (object.activeInHierarchy()) {
        std::vector<Ref<Component>> active;
        object.visitHierarchy(false, [&](const GameObject& each) {
            for (const auto& component : each.components_) active.emplace_back(component.get());
            return true;
        });
        for (const Ref<Component>& ref : active)
            if (Component* component = ref.get()) deactivateComponent(*component);
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* child : object.transform().children()) children.emplace_back(child->gameObject());
    for (const Ref<GameObject>& ref : children) {
        GameObject* child = ref.get();
        if (!child) continue;
        // A child whose own removal is under way (its hook destroyed this parent) finishes it alone.
        if (child->destroying_) child->transform().removeFromParent();
        else destroyNow(*child);
    }

    std::vector<Ref<Component>> components;
    // Taken from the back, so a component gets onDestroy before those added ahead of it; the
    // pop_back loop further down frees them in the same order.
    for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it) components.emplace_back(it->get());
    for (const Ref<Component>& ref : components) {
        Component* component = ref.get();
        if (!component) continue;
        // Needed even after the disable walk, which skips objects that were inactive and cannot
        // see routines started by its own hooks.
        stopRoutinesOf(*component);
        callOnDestroy(*component);
        forgetComponent(*component);
    }
    object.transform().removeFromParent();
    object.markDead();
    // Components die before the object so their destructors can still reach it.
    while (!object.components_.empty()) object.components_.pop_back();
    owned_.erase(&object);
}

void World::destroyQueued() {
    // Destroy hooks may queue further removals, so this repeats until both lists are empty and
    // nothing queued here waits for another frame.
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
    for (std::size_t hook = 0; hook < kFrameHookCount; ++hook) {
        auto& list = hookLists_[hook];
        const std::size_t slot = component.hookSlots_[hook];
        // The stored slot may be out of date. If A, B, C hold slots 0, 1, 2 and A drops out,
        // compaction gives B slot 0 while A still remembers 0; the comparison keeps A's removal
        // from clearing B.
        if (slot < list.size() && list[slot] == &component) {
            list[slot] = nullptr;
            hookListsHaveGaps_ = true;
        }
    }
}

void World::compactHookLists() {
    if (!hookListsHaveGaps_) return;
    // Must not run while callEach is walking a list, as positions shift; frame() calls it after
    // the last hook pass. Erasing keeps the creation order, and each remaining component learns
    // its new slot.
    hookListsHaveGaps_ = false;
    for (std::size_t hook = 0; hook < kFrameHookCount; ++hook) {
        auto& list = hookLists_[hook];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->hookSlots_[hook] = i;
    }
}

// ---- The frame ---------------------------------------------------------------------------------

void World::advanceTime(double realDeltaSeconds) {
    // A long stall counts as at most maximumDeltaTime and a negative delta as zero. With the
    // defaults, 2 s of real time become 1/3 s, which feeds 16 or 17 physics steps of 0.02 s
    // depending on the remainder carried over.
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
    // Time that does not fill a step stays for later frames: 0.05 s with 0.02 s steps gives two
    // steps and leaves 0.01 s. The tolerance may take the accumulator slightly below zero, which
    // the next frame makes up. The step length must be positive, or the loop would not end.
    while (clock_.physicsAccumulator + kTimeTolerance >= step) {
        clock_.physicsAccumulator -= step;
        clock_.fixedTime += step;
        clock_.inPhysicsStep = true;
        clock_.deltaTime = clock_.fixedDeltaTime;
        ++physicsStepCount_;
        callEach(FrameHook::PhysicsStep, "onPhysicsStep");
        resumeRoutines(WaitPhase::PhysicsStep);
        forEachSystem([&](WorldSystem& system) { system.physicsStep(clock_.fixedDeltaTime); });
        clock_.inPhysicsStep = false;
        // Hooks see the step length as deltaTime only inside a step; the frame's own value returns
        // before update code reads it.
        clock_.deltaTime = frameDelta;
    }
}

void World::frame(double realDeltaSeconds) {
    advanceTime(realDeltaSeconds);
    // Starts run before the physics steps and again after them, so objects made since the last
    // frame are started before their first step, and objects made during a step before their first
    // update. callEach passes over anything not yet started.
    runStarts();
    runPhysicsSteps();
    runStarts();

    callEach(FrameHook::Update, "onUpdate");
    resumeRoutines(WaitPhase::Frame);
    forEachSystem([&](WorldSystem& system) { system.update(clock_.deltaTime); });

    callEach(FrameHook::LateUpdate, "onLateUpdate");
    forEachSystem([&](WorldSystem& system) { system.lateUpdate(clock_.deltaTime); });
    // Switching after the late calls and before rendering means this frame already draws the new
    // scene; its onStart calls come at the beginning of the next frame.
    switchSceneIfAllowed();

    forEachSystem([&](WorldSystem& system) { system.render(); });

    resumeRoutines(WaitPhase::EndOfFrame);
    ++endOfFramePass_;
    destroyQueued();
    compactHookLists();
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
    // The entry is held by pointer, so this reference survives growth of routines_ when the
    // routine starts others during its first step.
    RoutineEntry& started = *entry;
    routines_.push_back(std::move(entry));
    const RoutineHandle handle{started.id};
    // Runs at once until its first wait. The entry may move when the list grows: look it up again.
    resume(started);
    return handle;
}

// Steps the innermost routine until it reaches a wait that needs time. Entering a child and
// returning to its parent both happen inside this loop: a root that awaits a child which never
// waits runs through both in one call, without losing a frame.
void World::resume(RoutineEntry& entry) {
    while (!entry.finished) {
        Routine::Handle leaf = entry.leaf();
        // Marks the last wait as over. destroyFrames reads this to tell a child that was awaited
        // but not entered from one that has already run.
        leaf.promise().waiting = false;
        entry.running = true;
        leaf.resume();
        entry.running = false;
        if (entry.finished) {
            destroyFrames(entry); // stopped from inside its own step
            return;
        }
        if (leaf.done()) {
            if (entry.stack.size() == 1) {
                // Only a root's error is logged here; an error in a child is left for the parent's
                // await to deal with.
                if (leaf.promise().error) logRoutineError(entry, leaf.promise().error);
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

// Files the wait under the pass that can end it. Plain frame waits, timed waits and conditions all
// share the Frame phase, and ready() tells them apart later.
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
        // The base is the frame's scaled time, even inside a physics step: a 1 s wait issued at
        // time 2.0 resumes in the first frame whose time reaches 3.0, and a time scale of 0 holds
        // it indefinitely.
        if (const auto* seconds = std::get_if<detail::WaitSeconds>(&wait)) entry.resumeAt = clock_.time + seconds->seconds;
        if (const auto* seconds = std::get_if<detail::WaitRealtimeSeconds>(&wait)) {
            entry.resumeAt = clock_.unscaledTime + seconds->seconds;
            entry.realtime = true;
        }
    }
}

bool World::ready(RoutineEntry& entry, WaitPhase phase) {
    if (entry.finished || entry.phase != phase) return false;
    switch (phase) {
    case WaitPhase::PhysicsStep: return physicsStepCount_ > entry.issuedStep;
    // A wait issued earlier in the frame ends in this frame's pass. A routine that waits for the
    // end of the frame again from within the pass goes on in the next one, because resumeRoutines
    // visits each entry once.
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
    // The condition is first tested in the frame after the wait began, then once per frame until
    // it holds.
    if (std::holds_alternative<detail::WaitUntil>(wait)) return conditionHolds(entry);
    return true;
}

bool World::conditionHolds(RoutineEntry& entry) {
    const auto& until = std::get<detail::WaitUntil>(entry.leaf().promise().wait);
    bool holds = false;
    // The condition lives in the routine's frame: it may stop the routine, but not free its own code.
    entry.running = true;
    const bool ok = guardedCall("routine wait condition", [&] { holds = until.condition(); });
    entry.running = false;
    if (entry.finished) {
        destroyFrames(entry);
        return false;
    }
    if (!ok) {
        finish(entry); // a failing condition ends its routine, as an error inside it would
        return false;
    }
    return holds;
}

void World::logRoutineError(const RoutineEntry& entry, const std::exception_ptr& error) const {
    // The host may be gone: a step can destroy its own object before it throws.
    const Component* host = entry.host.get();
    const std::string where = host ? host->gameObject().name() : std::string("a destroyed object");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        log::error("Routine on '{}' ended with an error: {}", where, caught.what());
    } catch (...) {
        log::error("Routine on '{}' ended with an unknown error", where);
    }
}

void World::resumeRoutines(WaitPhase phase) {
    // Only routines that existed when the pass began are looked at; new ones wait their turn.
    const std::size_t count = routines_.size();
    // Resumed routines may start others, which only appends. Finished entries stay in the list
    // until compactRoutines, so the indexes below count remain valid.
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry* entry = routines_[i].get();
        // A routine whose host is gone is ended without another step.
        if (!entry->host) {
            finish(*entry);
            continue;
        }
        if (!ready(*entry, phase)) continue;
        resume(*entry);
    }
}

void World::finish(RoutineEntry& entry) {
    // May be called any number of times. The entry itself stays in routines_, marked as finished,
    // until the end of the frame.
    if (entry.finished) return;
    entry.finished = true;
    // A routine that stops itself (or its host) mid-step is still running: resume() frees it after the step.
    if (!entry.running) destroyFrames(entry);
}

void World::destroyFrames(RoutineEntry& entry) {
    if (entry.stack.empty()) return;
    // A child awaited but not yet entered belongs to no frame on the stack.
    const Routine::Handle leaf = entry.leaf();
    if (leaf.promise().waiting)
        if (const auto* nested = std::get_if<detail::WaitNested>(&leaf.promise().wait)) nested->child.destroy();
    // Innermost first: a parent's frame does not own its awaited child.
    for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) it->destroy();
    entry.stack.clear();
}

// By index: destroying a routine's frame runs its locals' destructors, which may start routines.
void World::stopRoutine(RoutineHandle handle) {
    // Ids are not reused, so a handle to a routine that has ended matches nothing, or an entry
    // that finish() ignores.
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->id == handle.id) finish(*routines_[i]);
}

void World::stopRoutinesOf(const Component& host) {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i]->hostAddress == &host) finish(*routines_[i]);
}

std::size_t World::runningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& entry) { return !entry->finished; }));
}

void World::compactRoutines() {
    // Runs only at the end of the frame, after the last resume pass, so no index or entry
    // reference is in use.
    std::erase_if(routines_, [](const auto& entry) { return entry->finished; });
}

// ---- Scenes ------------------------------------------------------------------------------------

bool World::sceneExists(std::string_view name) const { return sceneSource_ && sceneSource_->exists(name); }

void World::loadScene(std::string_view name) {
    // Storing the previous frame lets the switch happen in the current one: requested in frame 10
    // it stores 9, and 10 <= 9 is false. loadSceneAsync stores 10 and so switches in frame 11 at
    // the earliest. Either call replaces a request that is still pending.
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
    // The request is taken out before the load, so a scene requested by a hook during the switch
    // stays pending for a later frame.
    const auto operation = std::move(pendingScene_);
    pendingScene_.reset();
    activateScene(operation->sceneName());
    // Set whether or not the switch succeeded; failures are counted in failedSceneSwitches_.
    operation->done_ = true;
}

void World::unloadSceneObjects() {
    const std::vector<GameObject*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (!(*it)->keepAcrossLoads_) destroyNow(**it);
}

bool World::activateScene(const std::string& name) {
    // True also when the fallback scene was activated instead, so a caller that needs to know
    // which scene is running should read activeSceneName().
    if (activateCheckedScene(name)) return true;
    return recoverFromFailedSwitch(name);
}

bool World::recoverFromFailedSwitch(const std::string& name) {
    ++failedSceneSwitches_;
    if (fallbackScene_.empty() || fallbackScene_ == name) return false;
    log::error("Scene '{}' failed; going to '{}' instead", name, fallbackScene_);
    // Calls the checked step directly, not activateScene, so a fallback that fails too ends here
    // instead of trying itself again.
    return activateCheckedScene(fallbackScene_);
}

bool World::activateCheckedScene(const std::string& name) {
    if (!sceneExists(name)) {
        const std::string where = sceneSource_ ? sceneSource_->location() : std::string();
        if (where.empty()) log::error("Scene '{}' is not part of the game", name);
        else log::error("Scene '{}' is not part of the game (looked in {})", name, where);
        return false;
    }
    // Both checks come before unloading, because the old scene cannot be brought back once its
    // objects are gone.
    if (!sceneSource_->check(*this, name)) {
        log::error("Scene '{}' could not be built; the current scene stays", name);
        return false;
    }
    unloadSceneObjects();
    activeScene_ = name;
    clock_.sceneLoadTime = clock_.time;
    bool built = false;
    {
        // The inner scope closes the batch before systems and listeners hear of the scene. Unless
        // an outer batch is open, onCreate and onEnable have then run for the new active objects,
        // and each of those hooks could already find the whole scene built.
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

bool World::loadSceneNow(std::string_view name) { return activateScene(std::string(name)); }

} // namespace engine
