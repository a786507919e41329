#pragma once
#include "engine/tween/Ease.h"
#include "engine/tween/TweenModes.h"

#include <functional>
#include <memory>

namespace engine {

class Object;
namespace detail {
class TweenCore;
struct TweenStatus;
} // namespace detail

// Options and control of a tween or a sequence. Options chain (`.ease(...).loops(-1)`) and are read
// when the tween starts. A handle is a small value that stays safe after its tween ended: every call
// on it then does nothing. Control calls on a tween nested in a sequence do nothing: control the sequence.
template <class Self> class TweenHandleBase {
public:
    Self& ease(Ease ease);
    Self& ease(Ease ease, float overshootOrAmplitude, float period = 0);
    Self& ease(std::function<float(float)> curve);
    Self& loops(int count, LoopType type = LoopType::Restart); // -1: endless
    Self& delay(float seconds);
    // The delay behaves as `co_await wait::seconds(delay)` before the tween would: the frame that ends
    // it moves the tween by that frame's whole time, not only by the part past the delay. For tweens
    // and sequences of their own; a nested tween follows its sequence's clock.
    Self& delayAsWait(bool asWait = true);
    Self& relative(bool isRelative = true);     // the end value is a change from the start value
    Self& speedBased(bool isSpeedBased = true); // the duration is read as units (degrees) per second
    Self& unscaledTime(bool unscaled = true);   // runs on real time, through pauses and slow motion
    Self& id(int id);                           // shared by any number of tweens
    Self& target(const Object& target);         // ends silently once the target is destroyed

    Self& onStart(std::function<void()> callback); // once, when it first moves (after its delay)
    Self& onUpdate(std::function<void()> callback);
    Self& onStepComplete(std::function<void()> callback); // at the end of each loop
    Self& onComplete(std::function<void()> callback);
    Self& onKill(std::function<void()> callback); // when it ends for any reason but a destroyed target

    // Stops it where it is, or first jumps to the end (an endless tween: the end of its current loop).
    void kill(bool complete = false) const;
    void complete() const;
    void pause() const;
    void play() const;
    void restart() const;
    // Back to the start values and paused; a tween that has not started yet has nothing to undo and
    // keeps waiting to start.
    void rewind() const;
    // Seconds after the delay, across loops. Paused there unless asked to play on.
    void goTo(float position, bool andPlay = false) const;

    bool isActive() const;   // not ended (killed or completed)
    bool isPlaying() const;  // active and not paused
    bool isComplete() const; // reached its end
    float elapsed() const;   // seconds after the delay, across loops
    float duration(bool includeLoops = false) const;
    int completedLoops() const;

    // Engine-internal: the shared state behind the handle, empty once it ended.
    std::shared_ptr<detail::TweenCore> core() const { return core_.lock(); }

protected:
    TweenHandleBase() = default;
    explicit TweenHandleBase(const std::shared_ptr<detail::TweenCore>& core);
    Self& self() { return static_cast<Self&>(*this); }

    std::weak_ptr<detail::TweenCore> core_;
    std::shared_ptr<const detail::TweenStatus> status_;
};

class Tween : public TweenHandleBase<Tween> {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<detail::TweenCore>& core) : TweenHandleBase(core) {}
};

using TweenHandle = Tween;

} // namespace engine
