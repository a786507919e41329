/*
 * Forwards each building call on a sequence handle to the shared SequenceCore, which does the
 * actual placing. Each call returns the handle for chaining, and does nothing when the handle has
 * no core. The core's success result is dropped, so a refused edit doesn't stop the chain.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/SequenceCore.h"

namespace engine {

Sequence::Sequence(const std::shared_ptr<detail::SequenceCore>& core) : TweenHandleBase(core) {}

std::shared_ptr<detail::SequenceCore> Sequence::sequence() const {
    // The cast is unchecked, so the stored core must really be a SequenceCore, as the
    // constructor's parameter type ensures. A null pointer stays null.
    return std::static_pointer_cast<detail::SequenceCore>(core());
}

Sequence& Sequence::append(const Tween& tween) {
    if (auto sequence = this->sequence()) sequence->append(tween.core());
    return *this;
}

Sequence& Sequence::join(const Tween& tween) {
    if (auto sequence = this->sequence()) sequence->join(tween.core());
    return *this;
}

Sequence& Sequence::insert(float at, const Tween& tween) {
    if (auto sequence = this->sequence()) sequence->insert(at, tween.core());
    return *this;
}

Sequence& Sequence::prepend(const Tween& tween) {
    if (auto sequence = this->sequence()) sequence->prepend(tween.core());
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (auto sequence = this->sequence()) sequence->appendInterval(seconds);
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    if (auto sequence = this->sequence()) sequence->prependInterval(seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    if (auto sequence = this->sequence()) sequence->appendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::insertCallback(float at, std::function<void()> callback) {
    if (auto sequence = this->sequence()) sequence->insertCallback(at, std::move(callback));
    return *this;
}

Sequence& Sequence::appendCallback(const Object& owner, std::function<void()> callback) {
    // The owner's address is used during this call to fetch its life token; the entry keeps the
    // token, not the address.
    if (auto sequence = this->sequence()) sequence->appendCallback(std::move(callback), &owner);
    return *this;
}

Sequence& Sequence::insertCallback(float at, const Object& owner, std::function<void()> callback) {
    if (auto sequence = this->sequence()) sequence->insertCallback(at, std::move(callback), &owner);
    return *this;
}

} // namespace engine
