#pragma once
// An event bound in content (a button's click, a trigger's enterEvent) that code can listen to as well:
// its listening side is an engine::EventSink (add(fn), add(owner, fn), add(this, &C::method)).
// invoke() calls the document's bindings in order, then the run-time listeners; each call is guarded.
#include "engine/content/ContentBinding.h"
#include "engine/content/ValueCodec.h"
#include "engine/core/Event.h"

#include <vector>

namespace engine {

class ContentEvent : public EventSink<> {
public:
    ContentEvent() = default;

    void invoke();
    void operator()() { invoke(); }

    const std::vector<ContentBinding>& bindings() const { return bindings_; }
    std::vector<ContentBinding>& editBindings() { return bindings_; }

private:
    std::vector<ContentBinding> bindings_;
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
