#pragma once
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace engine {

namespace detail {
class SequenceCore;
}

// Tweens and callbacks on one timeline, built before it starts (the frame it was created in).
// A tween added to a sequence belongs to it: control the sequence, not the tween. A sequence ends
// silently (no callbacks) once its target (`.target(owner)`) is destroyed, or once it holds tweens
// and the targets of all of them are destroyed.
class Sequence : public TweenHandleBase<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<detail::SequenceCore>& core);

    Sequence& append(const Tween& tween);         // after everything so far
    Sequence& join(const Tween& tween);           // with the last appended (or joined) tween
    Sequence& insert(float at, const Tween& tween);
    Sequence& prepend(const Tween& tween);        // before everything, which moves later
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float at, std::function<void()> callback);
    // A callback that reaches into `owner` (a component it captures): skipped once the owner is gone.
    Sequence& appendCallback(const Object& owner, std::function<void()> callback);
    Sequence& insertCallback(float at, const Object& owner, std::function<void()> callback);

    operator Tween() const { return Tween(core()); }

private:
    std::shared_ptr<detail::SequenceCore> sequence() const;
};

} // namespace engine
