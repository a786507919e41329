/*
 * Forwards calls on a tween or sequence handle to the shared core behind it. The handle holds the
 * core weakly, so a method that needs it locks it for the length of the call and does nothing, or
 * returns a neutral value, when it is gone. Setters write into the core's options and callbacks
 * and return the handle for chaining. The status object is held strongly, so completion can still
 * be read after the core is released.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenCore.h"

#include <algorithm>

namespace engine {

// A null core is accepted: both members stay empty, and the handle acts like one whose tween has
// ended without completing.
template <class Self>
TweenHandleBase<Self>::TweenHandleBase(const std::shared_ptr<detail::TweenCore>& core)
    : core_(core), status_(core ? core->status() : nullptr) {}

template <class Self> Self& TweenHandleBase<Self>::ease(Ease ease) {
    if (auto core = this->core()) core->options.ease = EaseCurve{ease, {}, {}};
    return self();
}

// The one number fills both overshoot and amplitude, so the caller need not know which of them the
// chosen curve reads. For example, 2 with no period gives the shape {2, 2, 0}.
template <class Self> Self& TweenHandleBase<Self>::ease(Ease ease, float overshootOrAmplitude, float period) {
    if (auto core = this->core())
        core->options.ease = EaseCurve{ease, EaseShape{overshootOrAmplitude, overshootOrAmplitude, period}, {}};
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::ease(std::function<float(float)> curve) {
    // EaseCurve prefers the custom function whenever it holds one; Linear applies if the caller
    // passes an empty function.
    if (auto core = this->core()) core->options.ease = EaseCurve{Ease::Linear, {}, std::move(curve)};
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::loops(int count, LoopType type) {
    if (auto core = this->core()) {
        // Any negative count becomes -1 (endless) and 0 becomes one loop: -5 gives -1, 0 gives 1,
        // 3 stays 3.
        core->options.loops = count < 0 ? -1 : std::max(1, count);
        core->options.loopType = type;
    }
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::delay(float seconds) {
    if (auto core = this->core()) core->options.delay = std::max(0.0f, seconds);
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::delayAsWait(bool asWait) {
    if (auto core = this->core()) core->options.delayAsWait = asWait;
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::relative(bool isRelative) {
    if (auto core = this->core()) core->options.relative = isRelative;
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::speedBased(bool isSpeedBased) {
    if (auto core = this->core()) core->options.speedBased = isSpeedBased;
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::unscaledTime(bool unscaled) {
    if (auto core = this->core()) core->options.unscaledTime = unscaled;
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::id(int id) {
    if (auto core = this->core()) {
        // A separate flag marks the id as set, so 0 and negative numbers can serve as ids too.
        core->options.hasId = true;
        core->options.id = id;
    }
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::target(const Object& target) {
    if (auto core = this->core()) core->setTarget(target);
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::onStart(std::function<void()> callback) {
    if (auto core = this->core()) core->callbacks.onStart = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::onUpdate(std::function<void()> callback) {
    if (auto core = this->core()) core->callbacks.onUpdate = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::onStepComplete(std::function<void()> callback) {
    if (auto core = this->core()) core->callbacks.onStepComplete = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::onComplete(std::function<void()> callback) {
    if (auto core = this->core()) core->callbacks.onComplete = std::move(callback);
    return self();
}

template <class Self> Self& TweenHandleBase<Self>::onKill(std::function<void()> callback) {
    if (auto core = this->core()) core->callbacks.onKill = std::move(callback);
    return self();
}

template <class Self> void TweenHandleBase<Self>::kill(bool complete) const {
    if (auto core = this->core()) core->kill(complete);
}

template <class Self> void TweenHandleBase<Self>::complete() const {
    if (auto core = this->core()) core->complete();
}

template <class Self> void TweenHandleBase<Self>::pause() const {
    // For pause and play the nested test is made here; kill, complete, restart, rewind and goTo
    // leave it to the core.
    if (auto core = this->core(); core && !core->isNested()) core->pause();
}

template <class Self> void TweenHandleBase<Self>::play() const {
    if (auto core = this->core(); core && !core->isNested()) core->play();
}

template <class Self> void TweenHandleBase<Self>::restart() const {
    if (auto core = this->core()) core->restart();
}

template <class Self> void TweenHandleBase<Self>::rewind() const {
    if (auto core = this->core()) core->rewind();
}

template <class Self> void TweenHandleBase<Self>::goTo(float position, bool andPlay) const {
    if (auto core = this->core()) core->goTo(position, andPlay);
}

template <class Self> bool TweenHandleBase<Self>::isActive() const {
    const auto core = this->core();
    return core && core->isActive();
}

template <class Self> bool TweenHandleBase<Self>::isPlaying() const {
    const auto core = this->core();
    return core && core->isPlaying();
}

template <class Self> bool TweenHandleBase<Self>::isComplete() const { return status_ && status_->finished; }

template <class Self> float TweenHandleBase<Self>::elapsed() const {
    const auto core = this->core();
    return core ? static_cast<float>(core->position()) : 0.0f;
}

template <class Self> float TweenHandleBase<Self>::duration(bool includeLoops) const {
    const auto core = this->core();
    if (!core) return 0.0f;
    // With loops included, an endless tween of non-zero length gives infinity. A speed-based tween
    // holds its speed in options.duration until it starts, so its total is in seconds only from
    // then on.
    return static_cast<float>(includeLoops ? core->totalDuration() : core->loopDuration());
}

template <class Self> int TweenHandleBase<Self>::completedLoops() const {
    const auto core = this->core();
    return core ? core->completedLoops() : 0;
}

// The method templates are defined in this source file, so other sources can link only against the
// handle types instantiated here. A further handle type needs its own line.
template class TweenHandleBase<Tween>;
template class TweenHandleBase<Sequence>;

} // namespace engine
