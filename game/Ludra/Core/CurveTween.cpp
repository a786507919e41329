/*
 * Drives the subclass's Apply hooks from an engine tween. PlayTween applies the start state and
 * launches a pass; PassEnded then either launches the next one or applies the end state.
 */
#include "Ludra/Core/CurveTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace Ludra::Core {

void CurveTween::describe(engine::Fields<CurveTween>& f) {
    f.field("animationCurve", &CurveTween::animationCurve);
    f.field("playOnAwake", &CurveTween::playOnAwake);
    f.field("playOnEnable", &CurveTween::playOnEnable);
    f.field("delayToStart", &CurveTween::delayToStart);
    f.field("duration", &CurveTween::duration);
    f.method("PlayTween", &CurveTween::PlayTween);
}

void CurveTween::onCreate() {
    TakeTarget();
    if (playOnAwake) {
        PlayTween();
    }
}

void CurveTween::onEnable() {
    if (playOnEnable) {
        PlayTween();
    }
}

void CurveTween::onDisable() {
    // IsPlaying() turns false here even when only the component is disabled and the motion runs
    // on.
    _playing = false;
    // Disabling the component alone lets the motion run on; deactivating the object ends it.
    if (!gameObject().activeInHierarchy()) {
        _pass.kill();
    }
}

void CurveTween::PlayTween() {
    // Killed first, so two passes never drive the same target; a call on an inactive object
    // therefore still ends the old pass.
    _pass.kill();
    _playing = false;
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    _playing = true;
    ApplyStart();
    PlayPass(delayToStart);
}

void CurveTween::PlayPass(float delay) {
    const engine::Ref<CurveTween> self = this;
    // The tween runs the curve's time from 0 to 1; the curve itself is the ease.
    _pass = engine::tween::to([] { return 0.0f; },
                              [self](float share) {
                                  // A curve may overshoot: a value of 1.2 reaches Apply as 1.
                                  if (self) self->Apply(engine::math::clamp01(share));
                              },
                              1.0f, duration)
                .ease([self](float time) { return self ? self->animationCurve.Evaluate(time) : time; })
                .delay(delay)
                .delayAsWait()
                .target(*this)
                .onComplete([self] {
                    if (self) self->PassEnded();
                });
}

void CurveTween::PassEnded() {
    if (Loops()) {
        // The start delay applies to the first pass only, and _playing stays true between loops.
        PlayPass(0.0f);
        return;
    }
    ApplyEnd();
    _playing = false;
}

} // namespace Ludra::Core
