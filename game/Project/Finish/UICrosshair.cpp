/*
 * Sweeps the object to and fro along local x with an endless tween. KillSequence ends it and fires
 * the segment that last stored itself in uiMultiplier, if there is one.
 */
#include "Project/Finish/UICrosshair.h"

#include "Project/Finish/UIMultiplier.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(UICrosshair, "UICrosshair");

void UICrosshair::describe(engine::Fields<UICrosshair>& f) {
    f.field("sweep", &UICrosshair::sweep);
    f.field("sweepDuration", &UICrosshair::sweepDuration, engine::Range{0.1, 30});
    f.method("KillSequence", &UICrosshair::KillSequence);
}

void UICrosshair::onStart() {
    engine::Transform& self = transform();
    seq = engine::tween::sequence();
    // Relative to the authored place: from x 200 the default sweep reaches −234, and the Yoyo loop
    // brings it back.
    seq.append(engine::tween::localMoveX(self, sweep, sweepDuration).relative().ease(engine::Ease::InOutSine));
    seq.loops(-1, engine::LoopType::Yoyo).target(gameObject());
}

void UICrosshair::KillSequence() {
    seq.kill();
    if (uiMultiplier) uiMultiplier->Shoot();
    engine::destroy(gameObject());
}

// A crosshair removed some other way must not leave its sweep running on a dead transform.
void UICrosshair::onDestroy() { seq.kill(); }
