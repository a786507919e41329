#pragma once
// A content event that carries one value from the raiser: invoke(value). A binding whose method takes
// a T and gives no "argument" receives that value; a binding with an "argument" passes its own. Its
// listening side is an engine::EventSink<T>, as for ContentEvent.
#include "engine/content/ContentBinding.h"
#include "engine/content/ValueCodec.h"
#include "engine/core/Event.h"

#include <vector>

namespace engine {

template <class T> class ContentEventOf : public EventSink<T> {
public:
    ContentEventOf() = default;

    void invoke(const T& value) {
        // Copies of both: a bound call may destroy the object this event belongs to.
        const std::vector<ContentBinding> bindings = bindings_;
        const auto listeners = this->sharedListeners();
        for (const ContentBinding& binding : bindings) binding.invoke(&value);
        listeners->raise(value);
    }
    void operator()(const T& value) { invoke(value); }

    const std::vector<ContentBinding>& bindings() const { return bindings_; }
    std::vector<ContentBinding>& editBindings() { return bindings_; }

private:
    std::vector<ContentBinding> bindings_;
};

template <class T> struct ValueCodec<ContentEventOf<T>> {
    static constexpr bool acceptsNull = true;
    static bool read(const JsonValue& json, ContentEventOf<T>& out, ReadContext& context) {
        return ContentBinding::readList(json, out.editBindings(), context, std::type_index(typeid(T)));
    }
    static void write(JsonWriter& out, const ContentEventOf<T>& value) { ContentBinding::writeList(out, value.bindings()); }
    static void copy(const ContentEventOf<T>& from, ContentEventOf<T>& to, CopyContext& context) {
        ContentBinding::copyList(from.bindings(), to.editBindings(), context);
    }
};

} // namespace engine
