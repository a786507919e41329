/*
 * Shows the banner's group at full alpha, waits, fades it out and then switches the whole object
 * off, so enabling it again replays the hint.
 */
#include "Project/Offers/HintBanner.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(HintBanner, "HintBanner");

void HintBanner::describe(engine::Fields<HintBanner>& f) {
    f.field("group", &HintBanner::group);
    f.field("showSeconds", &HintBanner::showSeconds);
}

void HintBanner::onEnable() {
    if (!group) return;
    group->alpha = 1.0f;
    group->blocksRaycasts = false;
    // The tween outlives this call, so its callbacks hold Refs and test them before each use.
    engine::Ref<engine::CanvasGroup> faded = *group;
    engine::Ref<engine::GameObject> self = gameObject();
    engine::tween::to([faded] { return faded ? faded->alpha : 0.0f; },
                      [faded](float a) {
                          if (faded) faded->alpha = a;
                      },
                      0.0f, 0.6f)
        .delay(showSeconds)
        .target(*group)
        .onComplete([self] {
            if (self) self->setActive(false);
        });
}
