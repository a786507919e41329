/*
 * Fills a list with switched-off copies over several frames, then lends them out by activity
 * alone. Nothing marks a copy as taken: the caller has to activate it before asking again, or it
 * gets the same one, and switching it off gives it back.
 */
#include "Quirn/Contacts/ObjectPool.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Quirn::Common {

void ObjectPool::describe(engine::Fields<ObjectPool>& f) {
    f.field("pooledObjects", &ObjectPool::pooledObjects);
    f.field("objectToPool", &ObjectPool::objectToPool);
    f.field("amountToPool", &ObjectPool::amountToPool);
    f.field("parent", &ObjectPool::parent);
    f.method("DisableAllObjects", &ObjectPool::DisableAllObjects);
}

void ObjectPool::onStart() { startRoutine(FillPool()); }

engine::Routine ObjectPool::FillPool() {
    // Entries bound from content are dropped, so the list holds only copies made here.
    pooledObjects = {};
    co_await engine::wait::nextFrame();
    for (int i = 0; i < amountToPool; ++i) {
        co_await engine::wait::nextFrame();
        if (!objectToPool) {
            engine::log::error("ObjectPool '{}' has no objectToPool", gameObject().name());
            co_return;
        }
        // Made active and then switched off, so the copy's components are created at once.
        engine::GameObject& copy = engine::instantiate(*objectToPool, parent.get());
        copy.setActive(false);
        pooledObjects.emplace_back(copy);
    }
}

// With amountToPool 10 and four copies made this gives 4. A negative amount is raised to zero
// first, since converting it to size_t would give a huge number.
std::size_t ObjectPool::CopiesInReach() const {
    return std::min(pooledObjects.size(), static_cast<std::size_t>(std::max(amountToPool, 0)));
}

engine::GameObject* ObjectPool::GetPooledObject() {
    for (std::size_t i = 0; i < CopiesInReach(); ++i) {
        engine::GameObject* copy = pooledObjects[i].get();
        if (copy && !copy->activeInHierarchy()) return copy;
    }
    return nullptr;
}

void ObjectPool::DisableAllObjects() {
    for (std::size_t i = 0; i < CopiesInReach(); ++i)
        if (engine::GameObject* copy = pooledObjects[i].get()) copy->setActive(false);
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::ObjectPool, "ObjectPool");
