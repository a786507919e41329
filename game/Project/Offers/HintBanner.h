#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

// A hint that shows for a few seconds and fades away by itself, leaving the screen to the player:
// it never takes a touch (the offer it points at stays usable under it).
class HintBanner : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> group;
    float showSeconds = 4.0f;

    static void describe(engine::Fields<HintBanner>& f);

protected:
    void onEnable() override;
};
