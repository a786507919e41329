#include "engine/services/ServicesSystem.h"

#include "engine/services/Geolocation.h"
#include "engine/services/PublishingSdk.h"

namespace engine {

void ServicesSystem::ensureInstalled() {
    if (!World::hasCurrent()) return;
    World& world = World::current();
    if (!world.system<ServicesSystem>()) world.addSystem(std::make_unique<ServicesSystem>(world));
}

void ServicesSystem::update(float) {
    // Ads and the ready delay run on real time: they go on while the game is paused.
    if (PublishingSdk::isInstalled()) PublishingSdk::instance().update(world_.clock().unscaledDeltaTime);
    Geolocation::instance().deliverFinished();
}

} // namespace engine
