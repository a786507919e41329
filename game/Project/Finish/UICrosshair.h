#pragma once
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"

class UIMultiplier;

// The crosshair that sweeps to and fro over the multiplier bar until the player claims.
class UICrosshair : public engine::Component {
public:
    // Canvas units of one sweep (to the left) and its seconds.
    float sweep = -434.0f;
    float sweepDuration = 2.0f;

    engine::Sequence seq;
    // The segment it is over (set by the segment).
    engine::Ref<UIMultiplier> uiMultiplier;

    static void describe(engine::Fields<UICrosshair>& f);

    // Stops the sweep on the segment under the crosshair, fires that segment and removes the crosshair.
    void KillSequence();
    bool Sweeping() const { return seq.isActive(); }

protected:
    void onStart() override;
    void onDestroy() override;
};
