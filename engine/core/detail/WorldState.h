#pragma once
// What World.h keeps behind it. Only engine/core's sources include the headers of this folder.
#include "engine/core/World.h"
#include "engine/core/detail/FrameHookLists.h"
#include "engine/core/detail/RemovalQueue.h"
#include "engine/core/detail/RoutineScheduler.h"
#include "engine/core/detail/SceneSwitcher.h"
#include "engine/core/detail/StartQueue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// A world's objects, the life cycle of their components, and the parts of the frame loop.
class World::State {
public:
    explicit State(World& world);

    // Objects.
    GameObject& createObject(std::string name);
    void addRoot(GameObject& object);
    void removeRoot(GameObject& object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::size_t objectCount() const { return owned_.size(); }
    void unloadSceneObjects(); // every root not kept across loads, with its children
    void destroyAllObjects();

    // The life cycle of components.
    void componentAttached(Component& component);
    void activateComponent(Component& component);
    void deactivateComponent(Component& component);
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    std::uint64_t componentAttachCount() const { return componentAttachCount_; }
    void openActivationBatch() { ++openBatches_; }
    void closeActivationBatch();

    // Components by dynamic type, and the order of a walk of the loaded objects.
    std::vector<Component*> componentsMatching(TypeMatches& matches, IsA isA, bool includeInactive, bool firstOnly);
    std::uint64_t attachesMatching(TypeMatches& matches, IsA isA);
    void hierarchyChanged() { ++hierarchyChanges_; }
    std::uint64_t hierarchyChangeCount() const { return hierarchyChanges_; }

    void runPhysicsSteps();
    template <class F> void forEachSystem(F&& call);

    FrameHookLists hooks;
    StartQueue starts;
    RemovalQueue removals;
    RoutineScheduler routines;
    SceneSwitcher scenes;
    World* previousWorld = nullptr; // current again once this one ends

private:
    // Every component of one dynamic type, unordered, and how many were ever attached.
    struct TypeList {
        std::vector<Component*> members;
        std::uint64_t attaches = 0;
    };
    void list(Component& component);
    void unlist(Component& component);
    void learnMatches(TypeMatches& matches, IsA isA);
    bool visible(const Component& component, bool includeInactive) const;
    void numberHierarchy();

    void flushActivationBatch();
    void callOnDestroy(Component& component);

    World& world_;
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> roots_;
    std::vector<Ref<Component>> batchQueue_;
    int openBatches_ = 0;
    std::uint64_t componentAttachCount_ = 0;
    const std::uint64_t serial_; // tells worlds apart where one is made where another was
    std::vector<TypeList> typeLists_;
    std::unordered_map<std::type_index, std::uint32_t> typeListOf_;
    std::uint64_t hierarchyChanges_ = 1; // roots or children added, removed or reordered
    std::uint64_t hierarchyNumbered_ = 0;
    std::vector<Component*> candidates_;
};

// By index: a system may install another from inside its own call.
template <class F> void World::State::forEachSystem(F&& call) {
    auto& systems = world_.systems_;
    for (std::size_t i = 0; i < systems.size(); ++i) call(*systems[i]);
}

} // namespace engine
