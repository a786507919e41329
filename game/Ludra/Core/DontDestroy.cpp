/*
 * Hands its object to the engine at creation, so that later scene loads keep it.
 */
#include "Ludra/Core/DontDestroy.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Ludra::Core {

void DontDestroy::onCreate() { engine::keepAcrossSceneLoads(gameObject()); }

} // namespace Ludra::Core

ENGINE_COMPONENT(Ludra::Core::DontDestroy, "DontDestroy");
