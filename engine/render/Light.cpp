/*
 * Keeps enabled lights in a shared list; sun() takes the front one for the current world, so list
 * order decides between several lights.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/ActiveList.h"

namespace engine {

void Light::onEnable() { ActiveList<Light>::add(*this); }

void Light::onDisable() { ActiveList<Light>::remove(*this); }

Light* Light::sun() {
    if (!World::hasCurrent()) return nullptr;
    const auto lights = ActiveList<Light>::inWorld(World::current());
    return lights.empty() ? nullptr : lights.front();
}

glm::vec3 Light::direction() const { return transform().forward(); }

} // namespace engine
