#include "engine/fracture/FractureSystem.h"

#include "engine/fracture/FractureRoot.h"

namespace engine {

FractureSystem& FractureSystem::of(World& world) {
    if (auto* installed = world.system<FractureSystem>()) return *installed;
    return world.addSystem(std::make_unique<FractureSystem>());
}

void FractureSystem::schedule(FractureRoot& root) { pending_.emplace_back(root); }

void FractureSystem::runPending() {
    // A refresh may break more (and schedule again): keep going until nothing is left.
    while (!pending_.empty()) {
        const std::vector<Ref<FractureRoot>> due = std::move(pending_);
        pending_.clear();
        for (const Ref<FractureRoot>& root : due)
            if (FractureRoot* alive = root.get(); alive && alive->refreshPending()) alive->refreshConnectivity();
    }
}

} // namespace engine
