#pragma once
#include "engine/core/Guard.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// Listeners run in the order they were added. A listener whose owner is destroyed is skipped
// and dropped; one that throws is logged and the rest still run. Listeners added during a raise
// wait for the next raise; listeners removed during a raise are not called.
template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A listener with no owner lives until it is removed.
    ListenerId add(Callback callback) { return addListener(nullptr, std::move(callback)); }

    // A listener tied to an object or component: dropped once the owner is destroyed.
    ListenerId add(const Object& owner, Callback callback) { return addListener(owner.lifeToken(), std::move(callback)); }

    template <class C, class R, class... Params> ListenerId add(C* owner, R (C::*method)(Params...)) {
        return add(*owner, [owner, method](Args... args) { (owner->*method)(args...); });
    }

    void remove(ListenerId id) {
        for (auto& listener : listeners_)
            if (listener.id == id.value) listener.removed = true;
        compactIfIdle();
    }

    // Removes every listener the owner added.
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

    void operator()(Args... args) { raise(args...); }

    std::size_t listenerCount() const {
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

    ListenerId addListener(const std::shared_ptr<LifeToken>& owner, Callback callback) {
        const std::uint64_t id = ++lastId_;
        listeners_.push_back({id, owner, owner != nullptr, false, std::move(callback)});
        return ListenerId{id};
    }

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

} // namespace engine
