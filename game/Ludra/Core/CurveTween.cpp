/*
 * Runs a timed routine that hands a curve-shaped share to the subclass hooks. Creation takes the
 * target before the tween may play, and a new play replaces the one under way.
 */
#include "Ludra/Core/CurveTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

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

void CurveTween::PlayTween() {
    // Two runs would write the same value against each other, so the old one is stopped before the
    // start state is applied again.
    stopAllRoutines();
    _playing = false;
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    _playing = true;
    startRoutine(Run());
}

engine::Routine CurveTween::Run() {
    ApplyStart();
    co_await engine::wait::seconds(delayToStart);
    float t = 0.0f;
    while (t < 1.0f) {
        // A duration of zero (or less) reaches the end on the first frame.
        t = duration > 0.0f ? t + engine::Time::deltaTime() / duration : 1.0f;
        Apply(engine::math::clamp01(animationCurve.Evaluate(t)));
        // The end share has been applied before the wrap; resetting t keeps the loop condition
        // true, so a looping tween does not get to ApplyEnd.
        if (t >= 1.0f && Loops()) {
            t = 0.0f;
        }
        co_await engine::wait::nextFrame();
    }
    ApplyEnd();
    _playing = false;
}

} // namespace Ludra::Core
