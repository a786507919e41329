#pragma once
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

class FractureRoot;

// Runs the connectivity checks that breaks asked for, later in the same frame: after the frame
// calls, after the late calls, and after the end-of-frame removals (a removed fragment counts).
class FractureSystem final : public WorldSystem {
public:
    static FractureSystem& of(World& world);

    void schedule(FractureRoot& root);
    void physicsStep(float) override { runPending(); }
    void update(float) override { runPending(); }
    void lateUpdate(float) override { runPending(); }
    void endOfFrame() override { runPending(); }

private:
    void runPending();
    std::vector<Ref<FractureRoot>> pending_;
};

} // namespace engine
