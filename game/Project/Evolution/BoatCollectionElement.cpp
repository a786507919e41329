/*
 * Registers the tile component and its three widget references, which BoatCollection fills in
 * after it instantiates a tile.
 */
#include "Project/Evolution/BoatCollectionElement.h"

#include "engine/content/ComponentRegistry.h"

ENGINE_COMPONENT(BoatCollectionElement, "BoatCollectionElement");

void BoatCollectionElement::describe(engine::Fields<BoatCollectionElement>& f) {
    f.field("tier", &BoatCollectionElement::tier);
    f.field("boatName", &BoatCollectionElement::boatName);
    f.field("boatImage", &BoatCollectionElement::boatImage);
}
