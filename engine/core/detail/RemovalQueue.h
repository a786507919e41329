#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

// Objects and components destroyed during the frame, removed together at its end.
class World::RemovalQueue {
public:
    // Marks the object and its whole hierarchy as on their way out.
    void add(GameObject& object);
    void add(Component& component);
    // Removes what is queued, then what those removals queue, until nothing is left.
    void removeAll(State& state);

private:
    std::vector<Ref<GameObject>> objects_;
    std::vector<Ref<Component>> components_;
};

} // namespace engine
