#pragma once
// What AlphaTween and ScaleTween share: after `delayToStart` (a wait, as a routine's), a value moves
// from its start to its end along `animationCurve` over `duration` seconds of game time, and finally
// the end is set exactly. The motion is an engine tween (one per loop) targeting this component, so
// it ends with it; deactivating the object stops it, as it stops the object's routines.
#include "Ludra/Core/AnimationCurve.h"

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Ludra::Core {

class CurveTween : public engine::Component {
public:
    AnimationCurve animationCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool playOnAwake = false;
    bool playOnEnable = false;
    float delayToStart = 0.0f; // seconds
    float duration = 0.3f;     // seconds

    // Starts over from the start state; does nothing while the object is inactive.
    void PlayTween();
    bool IsPlaying() const { return _playing; }

    static void describe(engine::Fields<CurveTween>& f);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // The share of the way from the start state (0) to the end state (1), already clamped to 0…1.
    virtual void ApplyStart() = 0;
    virtual void Apply(float share) = 0;
    virtual void ApplyEnd() = 0;
    // A looping tween starts over each time it reaches the end, and so never ends.
    virtual bool Loops() const { return false; }
    // Taken when the component is created, before it may play.
    virtual void TakeTarget() {}

private:
    // One pass along the curve; a looping tween's next pass starts on the frame after it ends.
    void PlayPass(float delay);
    void PassEnded();

    engine::Tween _pass;
    bool _playing = false;
};

} // namespace Ludra::Core
