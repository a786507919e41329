#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"

// A box below a monster's limb (its local scale is the box's size): gathers the monster chunks inside
// it as its children, so they move with the limb until they break away.
class RotationParent : public engine::Component {
public:
    engine::LayerMask m_LayerMask = engine::Layers::bit(15);

    static void describe(engine::Fields<RotationParent>& f);

    void SetParent();
};
