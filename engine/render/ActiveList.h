#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

namespace engine {

// The enabled components of one type, in the order they were enabled. Components add themselves in
// onEnable and leave in onDisable, so systems never walk the whole scene to find them.
template <class T> class ActiveList {
public:
    static void add(T& component) { entries().push_back(&component); }
    static void remove(T& component) {
        auto& list = entries();
        const auto found = std::find(list.begin(), list.end(), &component);
        if (found != list.end()) list.erase(found);
    }
    // The entries that belong to `world`, for worlds that live side by side (tests).
    static std::vector<T*> inWorld(const World& world) {
        std::vector<T*> found;
        for (T* each : entries())
            if (&each->world() == &world) found.push_back(each);
        return found;
    }
    // The same as references, for loops whose steps may destroy entries.
    static std::vector<Ref<T>> refsInWorld(const World& world) {
        std::vector<Ref<T>> found;
        for (T* each : entries())
            if (&each->world() == &world) found.emplace_back(each);
        return found;
    }
    static const std::vector<T*>& all() { return entries(); }

private:
    static std::vector<T*>& entries() {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace engine
