#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenModes.h"

#include <functional>
#include <limits>
#include <memory>
#include <string_view>

namespace engine::detail {

// What a tween or sequence is set up with; read when it starts.
struct TweenOptions {
    EaseCurve ease;
    double duration = 0; // one loop; units per second for a speed-based tween until it starts
    double delay = 0;
    int loops = 1;       // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool speedBased = false;
    bool unscaledTime = false;
    bool delayAsWait = false; // the frame that ends the delay moves the tween by all of its time
    bool hasId = false;
    int id = 0;
};

struct TweenCallbacks {
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

// True once `position` has reached `mark`. The tolerance absorbs the rounding of summed float frame
// times (a 0.3 s tween with 0.1 s frames ends on frame 3), far below the length of any frame.
inline bool reached(double position, double mark) {
    if (mark == std::numeric_limits<double>::infinity()) return false;
    return position + 1e-7 + 1e-6 * (mark < 0 ? -mark : mark) >= mark;
}

// Outlives the tween for its handles, so they can still tell how it ended.
struct TweenStatus {
    bool finished = false;
};

// The timeline shared by tweens and sequences: delay, loops, easing, callbacks and control.
// A position is seconds after the delay, across all loops. Start values are captured when the
// tween first moves (after its delay), so chained options and earlier sequence steps count.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    TweenOptions options;
    TweenCallbacks callbacks;

    // The world frame the tween was made in: a tween made during a frame first moves on the next one.
    long createdOnFrame = -1;

    // The object the tween works on: it ends silently once that is destroyed.
    void setTarget(const Object& target);
    virtual bool targetAlive() const { return !targetLife_ || targetLife_->alive; }
    bool targets(const Object& object) const { return target_ == &object || targetOwner_ == &object; }

    // One frame of a tween that is not nested in a sequence.
    void tick(double scaledDelta, double unscaledDelta);

    // Control of a tween that is not nested; each does nothing once it has ended.
    void kill(bool complete);
    void complete();
    void pause() { paused_ = true; }
    void play() { paused_ = false; }
    // Back to the start values, paused; released (killed) when no handle can play it again. A tween
    // that has not started yet has nothing to undo.
    void rewind();
    void restart();
    void goTo(double position, bool andPlay);
    // Ends with no callbacks (the target is gone, or an error stopped it).
    void endSilently() { killed_ = true; }

    bool isKilled() const { return killed_; }
    bool isActive() const;
    bool isPlaying() const { return isActive() && !paused_ && !nested_; }
    bool hasStarted() const { return started_; }
    bool isFinished() const { return finished_; }
    const std::shared_ptr<TweenStatus>& status() const { return status_; }
    bool isNested() const { return nested_; }
    double position() const { return position_; }
    int completedLoops() const;
    double loopDuration() const { return options.duration; }
    double totalDuration() const;

    // Nesting in a sequence.
    bool canNest() const { return !nested_ && !started_ && !killed_; }
    void nestIn(const std::shared_ptr<TweenCore>& parent);
    double span() const; // delay and every loop, as a sequence sees it
    // Moves to `time` of the parent sequence's clock, measured from where this tween was placed.
    void seekInParent(double time, bool forward);
    void rewindInParent();

protected:
    // Captures the start values; false when the target is already gone.
    virtual bool startup() = 0;
    // Applies the state at `loopTime` (0..duration) of loop number `loop`.
    virtual void render(double loopTime, int loop) = 0;
    // Called when a forward move enters loop number `loop` (> 0).
    virtual void beginLoop(int loop) {}
    // Called after the tween went back to its start.
    virtual void rewound() {}
    // The size of the change, for speed-based tweens.
    virtual double changeMagnitude() const { return 0; }

    // Eased progress 0..1 at a time of a loop, run backwards on the return legs of a yoyo.
    float progressAt(double loopTime, int loop) const;
    // How many whole changes an incremental loop adds to the start.
    int cycleOf(int loop) const { return options.loopType == LoopType::Incremental ? loop : 0; }
    bool isBackwardLoop(int loop) const { return options.loopType == LoopType::Yoyo && loop % 2 == 1; }
    void fire(const std::function<void()>& callback, std::string_view what);

private:
    bool ensureStarted();
    void moveTo(double target, bool withCallbacks);
    int loopAt(double position) const;
    void finishEndless();
    void backToStart();
    void setFinished(bool finished) { finished_ = status_->finished = finished; }
    // Every handle shares the status: a count above this core's own means a handle is left.
    bool hasHandles() const { return status_.use_count() > 1; }

    std::shared_ptr<const LifeToken> targetLife_;
    const Object* target_ = nullptr;
    const Object* targetOwner_ = nullptr;
    std::weak_ptr<TweenCore> parent_;
    std::shared_ptr<TweenStatus> status_ = std::make_shared<TweenStatus>();
    double position_ = 0;
    double delayElapsed_ = 0;
    bool started_ = false;
    bool finished_ = false; // mirrored into status_ for the handles
    bool rendered_ = false; // the state at position_ has been applied
    bool killed_ = false;
    bool paused_ = false;
    bool nested_ = false;
};

} // namespace engine::detail
