#pragma once
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>

namespace engine {

namespace detail {
class SequenceCore;
}

// Tweens and callbacks on one timeline, built before it starts (the frame it was created in).
// A tween added to a sequence belongs to it: control the sequence, not the tween.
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

    operator Tween() const { return Tween(core()); }

private:
    std::shared_ptr<detail::SequenceCore> sequence() const;
};

} // namespace engine
