/*
 * Keeps enabled environments in an ActiveList and lets current() return a copy of the first one's
 * settings in the current world, or the defaults without a world or entry.
 */
#include "engine/render/RenderEnvironment.h"

#include "engine/render/ActiveList.h"

namespace engine {

void RenderEnvironment::onEnable() { ActiveList<RenderEnvironment>::add(*this); }

void RenderEnvironment::onDisable() { ActiveList<RenderEnvironment>::remove(*this); }

EnvironmentSettings RenderEnvironment::current() {
    if (!World::hasCurrent()) return {};
    const auto found = ActiveList<RenderEnvironment>::inWorld(World::current());
    return found.empty() ? EnvironmentSettings{} : found.front()->settings;
}

} // namespace engine
