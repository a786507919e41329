#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace Quirn::Common {

// An amount held by the game (resource 0 is the money). Not clamped: it may go negative.
class Resource : public engine::Component {
public:
    float totalAmount = 0.0f;

    void IncreaseResource(float amount) { totalAmount += amount; }
    float GetResourceAmount() const { return totalAmount; }

    static void describe(engine::Fields<Resource>& f);
};

} // namespace Quirn::Common
