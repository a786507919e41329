/*
 * Owns a world's objects and takes their components from attachment to removal. An attached
 * component is filed under its dynamic type; if its object is active it is created and enabled at
 * once, or when the outermost activation batch closes, and then queued for its start. Removal
 * disables, calls onDestroy, unlists and frees, in that order. Hooks may destroy the very things
 * being worked on, so Refs and life tokens are taken before the calls and checked after them. Type
 * queries read the per-type lists and sort by a hierarchy numbering that is redone only after a
 * change.
 */
#include "engine/core/detail/WorldState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/detail/TimeTolerance.h"

#include <algorithm>

namespace engine {

namespace {
std::uint64_t worldsMade = 0;
constexpr std::int8_t kUndecided = 0, kMatches = 1, kDoesNot = 2;
} // namespace

World::State::State(World& world) : routines(world.clock_), scenes(world), world_(world), serial_(++worldsMade) {}

// ---- Objects -----------------------------------------------------------------------------------

GameObject& World::State::createObject(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(world_, std::move(name)));
    // Taken before the owning pointer moves into the map; the object itself stays where it is, so
    // its address can be the key.
    GameObject& created = *object;
    owned_.emplace(&created, std::move(object));
    roots_.push_back(&created);
    hierarchyChanged();
    created.transform_ = &created.addComponent<Transform>();
    return created;
}

void World::State::addRoot(GameObject& object) {
    roots_.push_back(&object);
    hierarchyChanged();
}

void World::State::removeRoot(GameObject& object) {
    const auto found = std::find(roots_.rbegin(), roots_.rend(), &object);
    // Turns the reverse position into the forward one of the same element. With roots A, B, C and
    // B found, next(found) stands on A and its base() on B; found.base() would be C.
    if (found != roots_.rend()) roots_.erase(std::next(found).base());
    hierarchyChanged();
}

// ---- Components by type ------------------------------------------------------------------------

void World::State::list(Component& component) {
    // A type seen for the first time gets the next free list number: with 3 lists it becomes 3,
    // and the list added below is typeLists_[3]. Lists stay when they run empty, so these numbers
    // remain valid in every TypeMatches of this world.
    const auto [at, added] = typeListOf_.try_emplace(std::type_index(typeid(component)), static_cast<std::uint32_t>(typeLists_.size()));
    if (added) typeLists_.emplace_back();
    TypeList& list = typeLists_[at->second];
    component.typeList_ = at->second;
    component.typeSlot_ = static_cast<std::uint32_t>(list.members.size());
    list.members.push_back(&component);
    ++list.attaches;
}

void World::State::unlist(Component& component) {
    TypeList& list = typeLists_[component.typeList_];
    // Fills the gap with the last member instead of shifting the rest. Removing slot 1 from A, B,
    // C, D gives A, D, C, with D's slot set to 1. The order this loses is restored by the sort in
    // componentsMatching().
    Component* last = list.members.back();
    list.members[component.typeSlot_] = last;
    last->typeSlot_ = component.typeSlot_;
    list.members.pop_back();
}

// A list is judged by a member the first time it has one: its members all share one dynamic type.
void World::State::learnMatches(TypeMatches& matches, IsA isA) {
    // Verdicts are stored by list number, which means nothing in another world, so a cache filled
    // there starts afresh.
    if (matches.world != serial_) matches = {serial_, {}};
    // Earlier verdicts are kept; only lists added since the last call come in undecided.
    matches.decided.resize(typeLists_.size(), kUndecided);
    for (std::size_t i = 0; i < typeLists_.size(); ++i)
        if (matches.decided[i] == kUndecided && !typeLists_[i].members.empty())
            matches.decided[i] = isA(typeLists_[i].members.front()) ? kMatches : kDoesNot;
}

// As a walk of the loaded objects sees it: a removed root hides all below it, a removed object itself.
bool World::State::visible(const Component& component, bool includeInactive) const {
    const GameObject& object = component.gameObject();
    if (component.destroyQueued_ || object.destroyQueued_) return false;
    if (!includeInactive && !object.hierarchyActive_) return false;
    return !object.transform().root().gameObject().destroyQueued_;
}

void World::State::numberHierarchy() {
    // Equal counts mean the hierarchy has not changed since the last numbering. They start at 1
    // and 0, so the first call does number.
    if (hierarchyNumbered_ == hierarchyChanges_) return;
    hierarchyNumbered_ = hierarchyChanges_;
    std::size_t next = 0;
    for (GameObject* root : roots_)
        root->visitHierarchy(true, [&](const GameObject& object) {
            const_cast<GameObject&>(object).hierarchyOrder_ = next++;
            return true;
        });
}

std::vector<Component*> World::State::componentsMatching(TypeMatches& matches, IsA isA, bool includeInactive, bool firstOnly) {
    learnMatches(matches, isA);
    // Scratch space reused between queries; the caller gets a copy, which a later query leaves
    // alone.
    candidates_.clear();
    for (std::size_t i = 0; i < typeLists_.size(); ++i) {
        if (matches.decided[i] != kMatches) continue;
        for (Component* component : typeLists_[i].members)
            if (visible(*component, includeInactive)) candidates_.push_back(component);
    }
    if (candidates_.size() > 1) {
        numberHierarchy();
        const auto placeOf = [](const Component* component) {
            const GameObject& object = component->gameObject();
            const auto& list = object.components_;
            const auto at = std::find_if(list.begin(), list.end(), [&](const auto& each) { return each.get() == component; });
            // Hierarchy order first, then the place among the object's own components: (5, 2)
            // comes before (6, 0).
            return std::pair(object.hierarchyOrder_, at - list.begin());
        };
        const auto before = [&](const Component* a, const Component* b) { return placeOf(a) < placeOf(b); };
        // One pass is enough to bring the first match to the front; the resize below drops the
        // others.
        if (firstOnly) std::iter_swap(candidates_.begin(), std::min_element(candidates_.begin(), candidates_.end(), before));
        else std::sort(candidates_.begin(), candidates_.end(), before);
    }
    if (firstOnly && !candidates_.empty()) candidates_.resize(1);
    return candidates_;
}

std::uint64_t World::State::attachesMatching(TypeMatches& matches, IsA isA) {
    learnMatches(matches, isA);
    // Removals do not lower these counts, so a sum that has grown since an earlier call means a
    // matching component was attached in between.
    std::uint64_t attaches = 0;
    for (std::size_t i = 0; i < typeLists_.size(); ++i)
        if (matches.decided[i] == kMatches) attaches += typeLists_[i].attaches;
    return attaches;
}

// Both go last first: removing from the end of the root list is cheap.
void World::State::unloadSceneObjects() {
    const std::vector<GameObject*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (!(*it)->keepAcrossLoads_) destroyNow(**it);
}

void World::State::destroyAllObjects() {
    const std::vector<GameObject*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) destroyNow(**it);
}

// ---- The life cycle of components ----------------------------------------------------------------

void World::State::componentAttached(Component& component) {
    ++componentAttachCount_;
    list(component);
    if (!component.gameObject().activeInHierarchy()) return; // created on first activation
    if (openBatches_ > 0) {
        batchQueue_.emplace_back(component);
        return;
    }
    activateComponent(component);
}

void World::State::closeActivationBatch() {
    // Batches nest: closing an inner one takes the count from 2 to 1 and flushes nothing.
    if (--openBatches_ == 0) flushActivationBatch();
}

void World::State::flushActivationBatch() {
    // No batch is open by now, so components attached by the hooks below are activated straight
    // away. A hook that opens a batch of its own fills the emptied queue, not this list.
    const std::vector<Ref<Component>> queued = std::move(batchQueue_);
    batchQueue_.clear();
    for (const Ref<Component>& ref : queued) {
        Component* component = ref.get();
        // The object may have been deactivated while its component waited; creation is then left
        // to its next activation.
        if (component && component->gameObject().activeInHierarchy()) activateComponent(*component);
    }
}

void World::State::activateComponent(Component& component) {
    if (component.destroyQueued_) return;
    if (!component.created_) {
        if (openBatches_ > 0) {
            batchQueue_.emplace_back(component);
            return;
        }
        // Set before the hook, so an activation that comes back here from inside onCreate does not
        // create the component twice.
        component.created_ = true;
        hooks.add(component);
        const auto life = component.lifeToken();
        guardedCall(component.typeName() + ".onCreate", [&] { component.onCreate(); });
        // onCreate may have destroyed the component or deactivated its object. The token can still
        // be asked when the component is gone.
        if (!life->alive || !component.gameObject().activeInHierarchy()) return;
    }
    // enableCalled_ pairs the hooks: onEnable is not repeated while it is set, and
    // deactivateComponent() calls onDisable only if it is.
    if (!component.enabled_ || component.enableCalled_) return;
    component.enableCalled_ = true;
    const auto life = component.lifeToken();
    guardedCall(component.typeName() + ".onEnable", [&] { component.onEnable(); });
    if (life->alive && !component.started_) starts.add(component);
}

void World::State::deactivateComponent(Component& component) {
    // Deactivating the object stops its routines; disabling a component alone does not.
    if (!component.gameObject().activeInHierarchy() || component.destroyQueued_) routines.stopAllOf(component);
    if (!component.enableCalled_) return;
    component.enableCalled_ = false;
    guardedCall(component.typeName() + ".onDisable", [&] { component.onDisable(); });
}

void World::State::callOnDestroy(Component& component) {
    // A component that was never created gets no onDestroy. The flag keeps the call single when
    // onDestroy itself destroys the object, whose removal comes through here again.
    if (!component.created_ || component.destroyHookCalled_) return;
    component.destroyHookCalled_ = true;
    guardedCall(component.typeName() + ".onDestroy", [&] { component.onDestroy(); });
}

void World::State::destroyNow(Component& component) {
    // destroying_ turns away a second removal asked for by the component's own hooks.
    if (!component.isAlive() || component.destroying_) return;
    // The object keeps a pointer to its Transform, which therefore goes only with the whole
    // object.
    if (dynamic_cast<Transform*>(&component)) {
        log::error("A Transform cannot be removed from '{}'", component.gameObject().name());
        return;
    }
    component.destroying_ = true;
    component.destroyQueued_ = true;
    // A hook may destroy the whole object, this component with it.
    const auto life = component.lifeToken();
    deactivateComponent(component);
    if (!life->alive) return;
    // Stopped once more, because onDisable may have started a routine.
    routines.stopAllOf(component);
    callOnDestroy(component);
    if (!life->alive) return;
    hooks.remove(component);
    auto& list = component.gameObject().components_;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& each) { return each.get() == &component; });
    if (found == list.end()) return;
    // Taken out of the object and the type list first and freed last, so the destructor runs when
    // neither list names the component any more.
    std::unique_ptr<Component> owned = std::move(*found);
    list.erase(found);
    unlist(component);
    owned.reset();
}

void World::State::destroyNow(GameObject& object) {
    if (!object.isAlive() || object.destroying_ || !owned_.contains(&object)) return;
    object.destroying_ = true;
    // Marked before the first hook runs, so that type queries made by hooks already pass over the
    // whole hierarchy.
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
    for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it) components.emplace_back(it->get());
    for (const Ref<Component>& ref : components) {
        Component* component = ref.get();
        if (!component) continue;
        // An object that was already inactive skipped the disable walk, and hooks may have started
        // routines since, so they are stopped here as well.
        routines.stopAllOf(*component);
        callOnDestroy(*component);
        hooks.remove(*component);
    }
    object.transform().removeFromParent();
    object.markDead();
    // Components die before the object so their destructors can still reach it.
    while (!object.components_.empty()) {
        // unlist() reads the slot stored in the component, so it must come before the pop that
        // frees it.
        unlist(*object.components_.back());
        object.components_.pop_back();
    }
    // Frees the object; the reference must not be used after this.
    owned_.erase(&object);
}

// ---- The frame's physics steps -------------------------------------------------------------------

void World::State::runPhysicsSteps() {
    Clock& clock = world_.clock_;
    const double step = clock.fixedDeltaTime;
    const float frameDelta = clock.deltaTime;
    // With steps of 0.02, an accumulator of 0.05 gives two steps and keeps 0.01. One that falls
    // short by less than the tolerance still takes the step and goes slightly below zero, which
    // later frame time makes up.
    while (clock.physicsAccumulator + detail::kTimeTolerance >= step) {
        clock.physicsAccumulator -= step;
        clock.fixedTime += step;
        clock.inPhysicsStep = true;
        clock.deltaTime = clock.fixedDeltaTime;
        // Counted before the hooks: a routine that begins waiting for a step inside onPhysicsStep
        // records the new count and so resumes in the next step, not this one.
        routines.countPhysicsStep();
        hooks.callEach(FrameHook::PhysicsStep, "onPhysicsStep");
        routines.resume(RoutineScheduler::Phase::PhysicsStep);
        // Systems step last, after this step's hooks and routines have had their say.
        forEachSystem([&](WorldSystem& system) { system.physicsStep(clock.fixedDeltaTime); });
        clock.inPhysicsStep = false;
        clock.deltaTime = frameDelta;
    }
}

} // namespace engine
