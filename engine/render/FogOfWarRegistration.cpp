/*
 * Registers FogOfWar as a component and binds five of its members to field names, with texelSize
 * alone given a range that starts at 0.05.
 */
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/content/Range.h"
#include "engine/render/FogOfWar.h"

namespace engine {

void describeType(Fields<FogOfWar>& f) {
    f.field("areaMin", &FogOfWar::areaMin);
    f.field("areaMax", &FogOfWar::areaMax);
    f.field("height", &FogOfWar::height);
    f.field("texelSize", &FogOfWar::texelSize, Range::atLeast(0.05));
    f.field("sortingOrder", &FogOfWar::sortingOrder);
}

} // namespace engine

ENGINE_COMPONENT(engine::FogOfWar, "FogOfWar");
