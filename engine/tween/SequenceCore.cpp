/*
 * Keeps tweens and callbacks in a list sorted by start time and drives them from one clock. The
 * building methods first check that the sequence can still be edited, then place an entry and grow
 * options.duration. During playback, render maps loop time to timeline time and seekChildren walks
 * the entries forwards or backwards, depending on how the time compares with lastTime_. beginLoop
 * and rewound reset that state so that callbacks can fire again.
 */
#include "engine/tween/SequenceCore.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine::detail {
namespace {
// Lower than any real time, so the first seek after a reset counts as forward, even one to time 0.
constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();
}

bool SequenceCore::editable(const char* what) const {
    if (!hasStarted() && !isKilled() && !isNested()) return true;
    log::warn("Sequence {} ignored: the sequence has started, ended or been nested", what);
    return false;
}

bool SequenceCore::adopt(const std::shared_ptr<TweenCore>& tween) {
    // Null and the sequence itself are refused without a warning; a sequence nested in itself
    // would seek itself endlessly.
    if (!tween || tween.get() == this) return false;
    if (!tween->canNest()) {
        log::warn("A tween that has started, ended or sits in another sequence cannot be added to a sequence");
        return false;
    }
    tween->nestIn(shared_from_this());
    return true;
}

void SequenceCore::place(Entry entry) {
    // upper_bound lands after entries with an equal start, which keeps them in insertion order.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                                     [](double start, const Entry& each) { return start < each.start; });
    // Must be computed before the entry is moved from on the next line. A tween of span 3 placed
    // at 2 ends at 5 and lengthens the sequence only if it was shorter.
    const double end = entry.start + (entry.tween ? entry.tween->span() : 0.0);
    entries_.insert(at, std::move(entry));
    options.duration = std::max(options.duration, end);
}

void SequenceCore::shiftAll(double seconds) {
    for (Entry& entry : entries_) entry.start += seconds;
    lastAppendStart_ += seconds;
    options.duration += seconds;
}

bool SequenceCore::insert(double at, const std::shared_ptr<TweenCore>& tween) {
    // The order of the checks matters: adopt nests the tween, so it may run only once the sequence
    // is known to accept it.
    if (!editable("insert") || !adopt(tween)) return false;
    place({std::max(0.0, at), tween, {}});
    return true;
}

bool SequenceCore::insertAppended(const std::shared_ptr<TweenCore>& tween, bool join) {
    if (!editable(join ? "join" : "append") || !adopt(tween)) return false;
    // After appending A (2 s) and B (1 s), B starts at 2. A join then also starts at 2, while
    // another append starts at 3.
    const double at = join ? lastAppendStart_ : options.duration;
    lastAppendStart_ = at;
    place({at, tween, {}});
    return true;
}

bool SequenceCore::prepend(const std::shared_ptr<TweenCore>& tween) {
    if (!editable("prepend") || !adopt(tween)) return false;
    // The shift comes before the insertion so that the new tween stays at 0. It also lengthens the
    // duration by the tween's span, so place isn't needed here.
    shiftAll(tween->span());
    // A join right after a prepend runs alongside the prepended tween.
    lastAppendStart_ = 0;
    entries_.insert(entries_.begin(), Entry{0.0, tween, {}});
    return true;
}

namespace {
std::shared_ptr<const LifeToken> lifeOf(const Object* owner) { return owner ? owner->lifeToken() : nullptr; }
} // namespace

bool SequenceCore::insertCallback(double at, std::function<void()> callback, const Object* owner) {
    if (!editable("insertCallback")) return false;
    place({std::max(0.0, at), nullptr, std::move(callback), lifeOf(owner)});
    return true;
}

bool SequenceCore::appendCallback(std::function<void()> callback, const Object* owner) {
    if (!editable("appendCallback")) return false;
    // lastAppendStart_ is left alone, so a later join still lines up with the last tween, not with
    // this callback.
    place({options.duration, nullptr, std::move(callback), lifeOf(owner)});
    return true;
}

bool SequenceCore::targetAlive() const {
    if (!TweenCore::targetAlive()) return false;
    bool holdsTweens = false;
    for (const Entry& entry : entries_) {
        if (!entry.tween) continue;
        if (entry.tween->targetAlive()) return true;
        holdsTweens = true;
    }
    return !holdsTweens;
}

void SequenceCore::fireCallback(Entry& entry) {
    // Marked before the owner check and the call, so a skipped callback also counts as done for
    // this pass.
    entry.fired = true;
    if (entry.callbackOwner && !entry.callbackOwner->alive) return;
    fire(entry.callback, "sequence callback");
}

bool SequenceCore::appendInterval(double seconds) {
    if (!editable("appendInterval")) return false;
    options.duration += std::max(0.0, seconds);
    return true;
}

bool SequenceCore::prependInterval(double seconds) {
    if (!editable("prependInterval")) return false;
    shiftAll(std::max(0.0, seconds));
    return true;
}

void SequenceCore::render(double loopTime, int loop) {
    const double duration = options.duration;
    // On a backward loop of a 4 s sequence, loop time 1 becomes timeline time 3. The ease is
    // applied after this mirroring, so the way back retraces the same curve.
    double time = isBackwardLoop(loop) ? duration - loopTime : loopTime;
    if (!options.ease.isLinear() && duration > 0) time = duration * options.ease(static_cast<float>(time / duration));
    seekChildren(time);
}

void SequenceCore::seekChildren(double time) {
    // Direction comes from the time itself, not from the loop, so an ease that overshoots and
    // returns also runs entries backwards for a while.
    const bool forward = time >= lastTime_;
    lastTime_ = time;
    if (forward) {
        // isKilled is checked on every step because a callback or a nested tween may end the
        // sequence during the walk.
        for (std::size_t i = 0; i < entries_.size() && !isKilled(); ++i) {
            Entry& entry = entries_[i];
            if (!reached(time, entry.start)) continue; // not reached yet on this pass: left untouched
            if (entry.tween) {
                entry.tween->seekInParent(time - entry.start, true);
                // That step found its target gone: the sequence ends with it when it was the last.
                if (entry.tween->isKilled() && !targetAlive()) return endSilently();
            } else if (!entry.fired) {
                fireCallback(entry);
            }
        }
        return;
    }
    // In reverse order, the earliest tween writes last, so its value wins where several drive the
    // same property. Tweens that start after this time are held at their own time 0, and callbacks
    // behind it are re-armed without firing.
    for (std::size_t i = entries_.size(); i-- > 0 && !isKilled();) {
        Entry& entry = entries_[i];
        if (entry.tween)
            entry.tween->seekInParent(std::max(0.0, time - entry.start), false);
        else if (!reached(time, entry.start))
            entry.fired = false;
    }
}

void SequenceCore::beginLoop(int loop) {
    // A yoyo turns round where it is; other loops put every element back to its start first.
    if (options.loopType == LoopType::Yoyo) {
        // Even loops run forwards, so callbacks are re-armed for them; odd ones keep lastTime_ and
        // therefore seek backwards.
        if (loop % 2 == 0) rewound();
        return;
    }
    // Rewinding from last to first leaves a shared property at the start value of the earliest
    // tween.
    for (std::size_t i = entries_.size(); i-- > 0;)
        if (entries_[i].tween) entries_[i].tween->rewindInParent();
    rewound();
}

void SequenceCore::rewound() {
    lastTime_ = kBeforeStart;
    for (Entry& entry : entries_) entry.fired = false;
}

} // namespace engine::detail
