#pragma once
// An event bound in content (a button's click, a trigger's enterEvent) that code can listen to as well.
// invoke() calls the document's bindings in order, then the run-time listeners; each call is guarded.
#include "engine/content/ContentBinding.h"
#include "engine/content/ValueCodec.h"
#include "engine/core/Event.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class ContentEvent {
public:
    ContentEvent() = default;
    ContentEvent(const ContentEvent&) = delete;
    ContentEvent& operator=(const ContentEvent&) = delete;

    // Run-time listeners, as engine::Event: add(fn), add(owner, fn), add(this, &C::method).
    template <class... A> ListenerId add(A&&... arguments) { return listeners_->add(std::forward<A>(arguments)...); }
    void remove(ListenerId id) { listeners_->remove(id); }
    void removeAll(const Object& owner) { listeners_->removeAll(owner); }
    std::size_t listenerCount() const { return listeners_->listenerCount(); }

    void invoke();
    void operator()() { invoke(); }

    const std::vector<ContentBinding>& bindings() const { return bindings_; }
    std::vector<ContentBinding>& editBindings() { return bindings_; }

private:
    std::vector<ContentBinding> bindings_;
    // Shared so that invoke() can still raise them when a binding destroys this event's object.
    std::shared_ptr<Event<>> listeners_ = std::make_shared<Event<>>();
};

template <> struct ValueCodec<ContentEvent> {
    static constexpr bool acceptsNull = true;
    static bool read(const JsonValue& json, ContentEvent& out, ReadContext& context) {
        return ContentBinding::readList(json, out.editBindings(), context, std::nullopt);
    }
    static void write(JsonWriter& out, const ContentEvent& value) { ContentBinding::writeList(out, value.bindings()); }
    // Bindings are copied (re-targeted into the copy); run-time listeners belong to their owners.
    static void copy(const ContentEvent& from, ContentEvent& to, CopyContext& context) {
        ContentBinding::copyList(from.bindings(), to.editBindings(), context);
    }
};

} // namespace engine
