#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

// Components enabled but not started yet: each starts once, before its first frame call.
class World::StartQueue {
public:
    void add(Component& component);
    // Starts may add components whose start must also precede their first frame call: runs until
    // none is left.
    void runAll();

private:
    std::vector<Ref<Component>> queued_;
};

} // namespace engine
