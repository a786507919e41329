#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

// The hand of the start screen, swinging sideways for as long as it exists.
class StartFinger : public engine::Component {
public:
    float maxX = 100.0f;

    static void describe(engine::Fields<StartFinger>& f);

protected:
    void onStart() override;
};
