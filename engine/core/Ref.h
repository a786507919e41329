#pragma once
#include "engine/core/Object.h"

#include <concepts>
#include <typeinfo>

namespace engine {

// A weak reference to an object or component: reads empty once its target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : target_(other.target_), life_(other.life_) {}

    T* get() const { return alive() ? target_ : nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    operator T*() const { return get(); }

    void reset(T* target = nullptr) {
        // The same live target keeps its token (no count moves): an address is only reused once its
        // first owner died, and then its token reads dead.
        if (target && target == target_ && alive()) return;
        target_ = target;
        life_ = target ? static_cast<const Object*>(target)->lifeToken() : nullptr;
    }

    // Refs to two different destroyed targets compare equal, since both read as null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.alive(); }

private:
    template <class U> friend class Ref;

    bool alive() const { return life_ && life_->alive; }
    T& checked() const {
        if (!alive()) throw MissingReferenceError(std::string("reference to a missing ") + typeid(T).name());
        return *target_;
    }

    T* target_ = nullptr;
    std::shared_ptr<const LifeToken> life_;
};

} // namespace engine
