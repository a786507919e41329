#pragma once
// A content event that carries one value from the raiser: invoke(value). A binding whose method takes
// a T and gives no "argument" receives that value; a binding with an "argument" passes its own.
#include "engine/content/ContentBinding.h"
#include "engine/content/ValueCodec.h"
#include "engine/core/Event.h"

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

template <class T> class ContentEventOf {
public:
    ContentEventOf() = default;
    ContentEventOf(const ContentEventOf&) = delete;
    ContentEventOf& operator=(const ContentEventOf&) = delete;

    template <class... A> ListenerId add(A&&... arguments) { return listeners_->add(std::forward<A>(arguments)...); }
    void remove(ListenerId id) { listeners_->remove(id); }
    void removeAll(const Object& owner) { listeners_->removeAll(owner); }
    std::size_t listenerCount() const { return listeners_->listenerCount(); }

    void invoke(const T& value) {
        // Copies of both: a bound call may destroy the object this event belongs to.
        const std::vector<ContentBinding> bindings = bindings_;
        const std::shared_ptr<Event<T>> listeners = listeners_;
        for (const ContentBinding& binding : bindings) binding.invoke(&value);
        listeners->raise(value);
    }
    void operator()(const T& value) { invoke(value); }

    const std::vector<ContentBinding>& bindings() const { return bindings_; }
    std::vector<ContentBinding>& editBindings() { return bindings_; }

private:
    std::vector<ContentBinding> bindings_;
    std::shared_ptr<Event<T>> listeners_ = std::make_shared<Event<T>>();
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
