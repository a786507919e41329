/*
 * Runs the clock of one tween: time becomes a position, a loop and a call to the subclass's
 * render(), with callbacks fired on the way. A tween of its own is driven by tick(), a nested one
 * by its parent through seekInParent() and rewindInParent(), and both paths lead to moveTo().
 * Startup happens once, before the first move, and position_ counts seconds after the delay,
 * across loops. Callbacks may kill the tween, so killed_ is tested again before work goes on.
 */
#include "engine/tween/TweenCore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void TweenCore::setTarget(const Object& target) {
    targetLife_ = target.lifeToken();
    target_ = &target;
    const auto* component = dynamic_cast<const Component*>(&target);
    targetOwner_ = component ? static_cast<const Object*>(&component->gameObject()) : nullptr;
}

double TweenCore::totalDuration() const {
    // Tested before the loop count, so an endless tween of zero length has a total of 0, not
    // infinity.
    if (options.duration <= 0) return 0;
    if (options.loops < 0) return std::numeric_limits<double>::infinity();
    return options.duration * std::max(1, options.loops);
}

double TweenCore::span() const { return options.delay + totalDuration(); }

bool TweenCore::isActive() const {
    if (killed_) return false;
    if (!nested_) return true;
    const auto parent = parent_.lock();
    return parent && parent->isActive();
}

int TweenCore::completedLoops() const {
    if (finished_) return options.loops < 0 ? loopAt(position_) + 1 : std::max(1, options.loops);
    return options.duration > 0 ? static_cast<int>(std::floor(position_ / options.duration + 1e-9)) : 0;
}

// Loops count from 0 and a boundary belongs to the next loop: with a duration of 2, position 4 is
// in loop 2. The cap keeps the very end in the last loop: with 3 loops, position 6 also gives 2.
int TweenCore::loopAt(double position) const {
    const double duration = options.duration;
    if (duration <= 0) return 0;
    int loop = static_cast<int>(std::floor(position / duration));
    if (reached(position, (loop + 1) * duration)) ++loop;
    if (options.loops > 0) loop = std::min(loop, options.loops - 1);
    return std::max(0, loop);
}

float TweenCore::progressAt(double loopTime, int loop) const {
    const double duration = options.duration;
    double t = duration > 0 ? std::clamp(loopTime / duration, 0.0, 1.0) : 1.0;
    // Reversed before the ease is applied, so a backward loop retraces the same curve: a quarter
    // of the way in, the ease is evaluated at 0.75.
    if (isBackwardLoop(loop)) t = 1.0 - t;
    return options.ease(static_cast<float>(t));
}

void TweenCore::fire(const std::function<void()>& callback, std::string_view what) {
    if (!callback) return;
    // A copy: the callback may replace itself on this tween while it runs.
    const std::function<void()> call = callback;
    guardedCall(what, call);
}

bool TweenCore::ensureStarted() {
    if (started_) return !killed_;
    // Set before startup() and onStart, so a call that comes back in from there does not start the
    // tween again.
    started_ = true;
    if (!targetAlive() || !startup()) {
        endSilently();
        return false;
    }
    // Converted after startup() and only once, because the duration overwrites the speed: a change
    // of 10 at 4 units per second becomes 2.5 seconds. A speed of 0 gives a zero-length tween.
    if (options.speedBased) {
        const double speed = options.duration;
        options.duration = speed > 0 ? changeMagnitude() / speed : 0;
    }
    fire(callbacks.onStart, "tween onStart");
    return !killed_;
}

void TweenCore::moveTo(double target, bool withCallbacks) {
    if (!targetAlive()) return endSilently();
    const double duration = options.duration;
    const double total = totalDuration();
    target = std::max(0.0, target);
    if (reached(target, total)) target = total;
    // A step of a sequence at rest is not applied again: it would undo a later step on the same value.
    if (!rendered_ || target != position_) {
        const int toLoop = loopAt(target);
        // With 3 loops of 1 second, going from 0.4 to 2.5 renders loops 0 and 1 at their ends,
        // with a step callback each if callbacks are on, then loop 2 at 0.5. Moving backwards
        // renders just the target and fires no step callbacks.
        if (target > position_) {
            // Each loop passed on the way ends where it should, so step callbacks see the loop's end state.
            for (int loop = loopAt(position_); loop < toLoop; ++loop) {
                render(duration, loop);
                if (killed_) return;
                if (withCallbacks) fire(callbacks.onStepComplete, "tween onStepComplete");
                if (killed_) return;
                beginLoop(loop + 1);
                if (!targetAlive()) return endSilently();
            }
        }
        position_ = target;
        rendered_ = true;
        render(std::clamp(target - toLoop * duration, 0.0, std::max(0.0, duration)), toLoop);
        if (killed_) return;
        if (withCallbacks) fire(callbacks.onUpdate, "tween onUpdate");
        if (killed_) return;
    }
    if (target < total) {
        setFinished(false);
        return;
    }
    // Keeps completion from being announced twice. The last loop's step callback comes below,
    // because loopAt() holds the end in that loop and the pass above stops before it.
    if (finished_) return;
    setFinished(true);
    if (!withCallbacks) return;
    fire(callbacks.onStepComplete, "tween onStepComplete");
    if (killed_) return;
    fire(callbacks.onComplete, "tween onComplete");
}

// With no finite total to move to, the tween ends at the close of its current loop: with a
// duration of 2 and position 5, that is 6.
void TweenCore::finishEndless() {
    if (!targetAlive()) return endSilently();
    const int loop = loopAt(position_);
    position_ = (loop + 1) * options.duration;
    render(options.duration, loop);
    if (killed_) return;
    fire(callbacks.onUpdate, "tween onUpdate");
    setFinished(true);
    if (killed_) return;
    fire(callbacks.onStepComplete, "tween onStepComplete");
    if (killed_) return;
    fire(callbacks.onComplete, "tween onComplete");
}

void TweenCore::tick(double scaledDelta, double unscaledDelta) {
    if (killed_ || paused_ || nested_) return;
    double delta = options.unscaledTime ? unscaledDelta : scaledDelta;
    if (delta <= 0) return;
    if (delayElapsed_ < options.delay) {
        delayElapsed_ += delta;
        if (!reached(delayElapsed_, options.delay)) return;
        // With a delay of 1, 0.9 already elapsed and a step of 0.25, the tween moves by the 0.15
        // past the delay; delayAsWait keeps the full 0.25.
        if (!options.delayAsWait) delta = std::max(0.0, delayElapsed_ - options.delay);
        delayElapsed_ = options.delay;
    }
    if (!ensureStarted()) return;
    moveTo(position_ + delta, true);
    if (finished_ && !killed_) kill(false);
}

void TweenCore::kill(bool complete) {
    if (killed_ || nested_) return;
    if (complete) return this->complete();
    killed_ = true;
    fire(callbacks.onKill, "tween onKill");
}

void TweenCore::complete() {
    if (killed_ || nested_) return;
    delayElapsed_ = options.delay;
    if (!ensureStarted()) return;
    if (options.loops < 0 && options.duration > 0)
        finishEndless();
    else
        moveTo(totalDuration(), true);
    // A completion callback may have restarted it; then it runs on.
    if (finished_ && !killed_) kill(false);
}

void TweenCore::backToStart() {
    delayElapsed_ = 0;
    rendered_ = false; // the start values go back even if something else moved the target since
    moveTo(0, false);
    // moveTo(0) marks a zero-length tween as finished, since its total is 0 too, so the flag is
    // cleared after the move.
    setFinished(false);
    rewound();
}

void TweenCore::rewind() {
    if (killed_ || nested_ || !started_) return;
    paused_ = true;
    backToStart();
    // Nothing could play it again: keeping it would only let a later rewind by id re-apply its old
    // start values to an object that has moved on since.
    if (!hasHandles()) kill(false);
}

void TweenCore::restart() {
    if (killed_ || nested_) return;
    paused_ = false;
    if (!started_) {
        delayElapsed_ = 0;
        return;
    }
    backToStart();
}

void TweenCore::goTo(double position, bool andPlay) {
    if (killed_ || nested_) return;
    delayElapsed_ = options.delay;
    if (!ensureStarted()) return;
    moveTo(position, true);
    // Assigned after the move, so andPlay overrides a pause or play made by a callback on the way.
    paused_ = !andPlay;
    if (finished_ && !killed_) kill(false);
}

void TweenCore::nestIn(const std::shared_ptr<TweenCore>& parent) {
    nested_ = true;
    parent_ = parent;
    // A speed-based tween learns its real length only when it starts, and an endless one would
    // have an infinite span(), so both options are dropped on nesting.
    if (options.speedBased) {
        log::warn("A speed-based tween in a sequence runs on its value as a duration");
        options.speedBased = false;
    }
    if (options.loops < 0) {
        log::warn("An endless tween in a sequence runs one loop");
        options.loops = 1;
    }
}

void TweenCore::seekInParent(double time, bool forward) {
    if (killed_) return;
    if (!started_) {
        if (!forward || !reached(time, options.delay)) return;
        if (!ensureStarted()) return;
    }
    // Here time counts from the child's place in the sequence, delay included: with a delay of 1
    // and a duration of 2, time 1.5 gives position 0.5, and 3 or more gives 2. Reaching the end
    // does not kill the child, so the sequence can still move it back.
    const double target = reached(time, span()) ? totalDuration() : time - options.delay;
    moveTo(std::max(0.0, target), true);
}

void TweenCore::rewindInParent() {
    if (killed_ || !started_) return;
    rendered_ = false;
    moveTo(0, false);
    setFinished(false);
    rewound();
}

} // namespace engine::detail
