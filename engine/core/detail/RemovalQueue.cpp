/*
 * Collects objects and components to destroy and destroys them together in removeAll, components
 * before objects.
 */
#include "engine/core/detail/RemovalQueue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/detail/WorldState.h"

namespace engine {

// Marks the whole hierarchy but queues only its top, so queuing a child afterwards does nothing. A
// child queued before its parent keeps its own earlier entry.
void World::RemovalQueue::add(GameObject& object) {
    if (object.destroyQueued_) return;
    object.visitHierarchy(true, [](const GameObject& each) {
        const_cast<GameObject&>(each).destroyQueued_ = true;
        return true;
    });
    objects_.emplace_back(object);
}

void World::RemovalQueue::add(Component& component) {
    if (component.destroyQueued_) return;
    if (dynamic_cast<Transform*>(&component)) {
        log::error("A Transform cannot be removed from '{}'", component.gameObject().name());
        return;
    }
    components_.emplace_back(component);
}

void World::RemovalQueue::removeAll(State& state) {
    // Loops because destroying one batch may queue more. Each batch moves to a local first, so
    // such additions never disturb the vector being walked.
    while (!components_.empty() || !objects_.empty()) {
        const auto components = std::move(components_);
        components_.clear();
        for (const Ref<Component>& ref : components)
            if (Component* component = ref.get()) state.destroyNow(*component);
        const auto objects = std::move(objects_);
        objects_.clear();
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* object = ref.get()) state.destroyNow(*object);
    }
}

} // namespace engine
