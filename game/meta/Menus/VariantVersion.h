#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The test variant in a corner of the start screen: "v1." and the variant number.
class VariantVersion : public engine::Component {
public:
    static void describe(engine::Fields<VariantVersion>&) {}

protected:
    void onStart() override;
};
