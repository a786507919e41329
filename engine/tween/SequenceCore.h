#pragma once
#include "engine/tween/TweenCore.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

// Tweens and callbacks placed on one timeline. Going forward, elements run in the order of their
// start (insertion order among equal starts) and a nested tween starts when the sequence reaches it;
// going backward (yoyo) they run in reverse. Callbacks fire when the sequence passes them forwards.
// The sequence's ease (linear unless set) shapes its whole timeline.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { options.ease.ease = Ease::Linear; }

    // False (and a warning) once the sequence has started or when the tween cannot be nested.
    bool insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool append(const std::shared_ptr<TweenCore>& tween) { return insertAppended(tween, false); }
    bool join(const std::shared_ptr<TweenCore>& tween) { return insertAppended(tween, true); }
    bool prepend(const std::shared_ptr<TweenCore>& tween);
    // A callback with an owner is skipped once the owner is destroyed.
    bool insertCallback(double at, std::function<void()> callback, const Object* owner = nullptr);
    bool appendCallback(std::function<void()> callback, const Object* owner = nullptr);
    bool appendInterval(double seconds);
    bool prependInterval(double seconds);

    // False once its own target is gone, or when it holds tweens and every one's target is gone.
    bool targetAlive() const override;

protected:
    bool startup() override { return true; }
    void render(double loopTime, int loop) override;
    void beginLoop(int loop) override;
    void rewound() override;

private:
    struct Entry {
        double start;
        std::shared_ptr<TweenCore> tween; // or
        std::function<void()> callback;
        std::shared_ptr<const LifeToken> callbackOwner;
        bool fired = false;
    };

    bool editable(const char* what) const;
    bool insertAppended(const std::shared_ptr<TweenCore>& tween, bool join);
    bool adopt(const std::shared_ptr<TweenCore>& tween);
    void place(Entry entry);
    void shiftAll(double seconds);
    void seekChildren(double time);
    void fireCallback(Entry& entry);

    std::vector<Entry> entries_;
    double lastAppendStart_ = 0;
    double lastTime_ = -std::numeric_limits<double>::infinity(); // before the first element
};

} // namespace engine::detail
