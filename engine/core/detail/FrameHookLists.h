#pragma once
#include "engine/core/World.h"

#include <array>
#include <vector>

namespace engine {

// Per frame hook, the created components that may use it, in creation order. A slot empties when its
// component is removed or shows it leaves the hook as it is; the gaps close at the end of the frame.
class World::FrameHookLists {
public:
    void add(Component& component);
    void remove(Component& component);
    // Calls the hook on each listed component that has started and is active and enabled; components
    // listed during the pass wait for the next one.
    void callEach(FrameHook hook, const char* what);
    void closeGaps();

private:
    std::array<std::vector<Component*>, kFrameHookCount> lists_;
    bool haveGaps_ = false;
};

} // namespace engine
