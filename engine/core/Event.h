#pragma once
// The one kind of event, in three facets. `EventSink` is the listening side (add, remove) and holds
// the one listener list every event is built on. `Event` is an instance event: whoever holds it may
// raise it. A static event of a class declares an `OwnedEvent` instead, so that anyone may listen
// but only the owning class raises it:
//   static inline engine::OwnedEvent<InputManager> gameStartedEvent;  // InputManager raises it
// Content events (engine/content/ContentEvent.h) and the race's event channels are sinks too.
#include "engine/core/Guard.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

namespace detail {

// The listeners of one event. Held through a shared pointer so that a raise keeps it alive when a
// listener destroys the object the event belongs to.
template <class... Args> class ListenerList {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId add(const std::shared_ptr<LifeToken>& owner, Callback callback) {
        const std::uint64_t id = ++lastId_;
        listeners_.push_back({id, owner, owner != nullptr, false, std::move(callback)});
        return ListenerId{id};
    }

    void remove(ListenerId id) {
        for (auto& listener : listeners_)
            if (listener.id == id.value) listener.removed = true;
        compactIfIdle();
    }

    void removeAll(const Object& owner) {
        for (auto& listener : listeners_)
            if (listener.owner.lock() == owner.lifeToken()) listener.removed = true;
        compactIfIdle();
    }

    void clear() {
        for (auto& listener : listeners_) listener.removed = true;
        compactIfIdle();
    }

    void raise(Args... args) {
        ++raising_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!isLive(listeners_[i])) continue;
            Callback callback = listeners_[i].callback; // the list may grow while it runs
            guardedCall("event listener", [&] { callback(args...); });
        }
        --raising_;
        compactIfIdle();
    }

    std::size_t liveCount() const {
        std::size_t live = 0;
        for (const auto& listener : listeners_) live += isLive(listener) ? 1 : 0;
        return live;
    }

private:
    struct Listener {
        std::uint64_t id;
        std::weak_ptr<LifeToken> owner;
        bool owned;
        bool removed;
        Callback callback;
    };

    static bool isLive(const Listener& listener) {
        if (listener.removed) return false;
        if (!listener.owned) return true;
        const auto owner = listener.owner.lock();
        return owner && owner->alive;
    }

    void compactIfIdle() {
        if (raising_ > 0) return;
        std::erase_if(listeners_, [](const Listener& listener) { return !isLive(listener); });
    }

    std::vector<Listener> listeners_;
    std::uint64_t lastId_ = 0;
    int raising_ = 0;
};

} // namespace detail

// The listening side of an event. Listeners run in the order they were added. A listener whose
// owner is destroyed is skipped and dropped; one that throws is logged and the rest still run.
// Listeners added during a raise wait for the next raise; listeners removed during a raise are not
// called. A listener may destroy the object the event belongs to: the raise goes on safely.
template <class... Args> class EventSink {
public:
    using Callback = std::function<void(Args...)>;

    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    // A listener with no owner lives until it is removed.
    ListenerId add(Callback callback) { return list_->add(nullptr, std::move(callback)); }

    // A listener tied to an object or component: dropped once the owner is destroyed.
    ListenerId add(const Object& owner, Callback callback) { return list_->add(owner.lifeToken(), std::move(callback)); }

    template <class C, class R, class... Params> ListenerId add(C* owner, R (C::*method)(Params...)) {
        return add(*owner, [owner, method](Args... args) { (owner->*method)(args...); });
    }

    void remove(ListenerId id) { list_->remove(id); }

    // Removes every listener the owner added.
    void removeAll(const Object& owner) { list_->removeAll(owner); }

    std::size_t listenerCount() const { return list_->liveCount(); }

protected:
    EventSink() = default;
    ~EventSink() = default;

    void raiseListeners(Args... args) {
        const auto keepAlive = list_;
        keepAlive->raise(std::forward<Args>(args)...);
    }
    void clearListeners() { list_->clear(); }

    // For a raiser that runs other code before the listeners which may destroy this sink (a content
    // event's document bindings): raising through the list it holds stays safe.
    std::shared_ptr<detail::ListenerList<Args...>> sharedListeners() const { return list_; }

private:
    std::shared_ptr<detail::ListenerList<Args...>> list_ = std::make_shared<detail::ListenerList<Args...>>();
};

// An event anyone holding it may raise.
template <class... Args> class Event : public EventSink<Args...> {
public:
    Event() = default;

    void raise(Args... args) { this->raiseListeners(std::forward<Args>(args)...); }
    void operator()(Args... args) { raise(std::forward<Args>(args)...); }
    void clear() { this->clearListeners(); }
};

// An event only `Owner` raises; everyone else sees its sink.
template <class Owner, class... Args> class OwnedEvent : public EventSink<Args...> {
public:
    OwnedEvent() = default;

private:
    friend Owner;

    void raise(Args... args) { this->raiseListeners(std::forward<Args>(args)...); }
    void operator()(Args... args) { raise(std::forward<Args>(args)...); }
    void clear() { this->clearListeners(); }
};

} // namespace engine
