#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One tile of the boat collection: the tier, and for a reached tier the boat's name and picture.
class BoatCollectionElement : public engine::Component {
public:
    engine::Ref<engine::Text> tier;
    engine::Ref<engine::Text> boatName;
    engine::Ref<engine::Image> boatImage;

    static void describe(engine::Fields<BoatCollectionElement>& f);
};
