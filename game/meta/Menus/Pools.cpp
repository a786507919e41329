/*
 * Registers the holder under its name; the header does the rest.
 */
#include "meta/Menus/Pools.h"

#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(Pools, "Pools");
