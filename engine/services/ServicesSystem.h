#pragma once
// Gives the services their frame: the installed publishing SDK's timers and callbacks, and the
// delivery of finished geolocation lookups, all on the game thread during WorldSystem::update.
// The services install it in the current world themselves when they need one.
#include "engine/core/World.h"

namespace engine {

class ServicesSystem : public WorldSystem {
public:
    explicit ServicesSystem(World& world) : world_(world) {}

    // Adds one to the current world if it has none (no world: nothing to do).
    static void ensureInstalled();

    void update(float deltaTime) override;

private:
    World& world_;
};

} // namespace engine
