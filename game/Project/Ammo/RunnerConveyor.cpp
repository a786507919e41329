/*
 * Gathers the tagged buckets when the game starts, sorts them along the course and keeps an index
 * to the current one. Each completion event moves the index on by one. Before StartConveyor() has
 * run, the list is empty and there is no current bucket.
 */
#include "Project/Ammo/RunnerConveyor.h"

#include "Project/Ammo/AmmoBucket.h"
#include "Runner/Boat/InputManager.h"
#include "engine/content/ComponentRegistry.h"

#include <algorithm>

ENGINE_COMPONENT(RunnerConveyor, "RunnerConveyor");

void RunnerConveyor::onCreate() { InputManager::gameStartedEvent.add(this, &RunnerConveyor::StartConveyor); }

void RunnerConveyor::StartConveyor() {
    _ammoBuckets.clear();
    _currentAmmoBucketIndex = 0;
    for (engine::GameObject* object : engine::GameObject::findGameObjectsWithTag("AmmoBucket"))
        if (auto* bucket = object->getComponent<AmmoBucket>()) {
            bucket->ammoBucketCompletedEvent.add(this, &RunnerConveyor::AmmoBucketCompleted);
            _ammoBuckets.emplace_back(bucket);
        }
    std::ranges::stable_sort(_ammoBuckets, [](const engine::Ref<AmmoBucket>& a, const engine::Ref<AmmoBucket>& b) {
        return a->transform().position().z < b->transform().position().z;
    });
}

AmmoBucket* RunnerConveyor::CurrentAmmoBucket() const {
    // After the last of three buckets the index is 3, equal to the size, and the null result makes
    // AmmoPackPickup let the pack vanish.
    if (_currentAmmoBucketIndex < 0 || _currentAmmoBucketIndex >= static_cast<int>(_ammoBuckets.size())) return nullptr;
    return _ammoBuckets[static_cast<std::size_t>(_currentAmmoBucketIndex)].get();
}
