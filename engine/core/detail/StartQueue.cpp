/*
 * Holds newly enabled components until runAll() calls onStart, once per component and in the order
 * they were queued.
 */
#include "engine/core/detail/StartQueue.h"

#include "engine/core/Guard.h"

namespace engine {

void World::StartQueue::add(Component& component) {
    if (component.startQueued_ || component.started_) return;
    component.startQueued_ = true;
    queued_.emplace_back(component);
}

void World::StartQueue::runAll() {
    while (!queued_.empty()) {
        // Taken out whole, so an onStart that queues more components does not disturb this loop.
        const std::vector<Ref<Component>> queued = std::move(queued_);
        queued_.clear();
        for (const Ref<Component>& ref : queued) {
            Component* component = ref.get();
            if (!component) continue;
            // Cleared before the checks, so a component skipped as inactive can be queued again.
            component->startQueued_ = false;
            if (component->started_ || !component->isActiveAndEnabled()) continue;
            component->started_ = true;
            guardedCall(component->typeName() + ".onStart", [&] { component->onStart(); });
        }
    }
}

} // namespace engine
