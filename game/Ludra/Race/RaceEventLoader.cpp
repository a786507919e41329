/*
 * Registers the component under the name "RaceEventLoader".
 */
#include "Ludra/Race/RaceEventLoader.h"

#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(Ludra::Race::RaceEventLoader, "RaceEventLoader");
