#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsState.h"

#include <algorithm>

namespace engine::detail {
namespace {

const char* hookName(bool trigger, int phase) {
    static const char* const names[2][3] = {{"onCollisionEnter", "onCollisionStay", "onCollisionExit"},
                                            {"onTriggerEnter", "onTriggerStay", "onTriggerExit"}};
    return names[trigger ? 1 : 0][phase];
}

} // namespace

void ContactTracker::beginStep() {
    touches_.clear();
    contacts_.clear();
}

ContactTracker::Touch& ContactTracker::add(ColliderState& a, ColliderState& b, bool trigger, bool& flipped) {
    flipped = b.id < a.id;
    ColliderState& low = flipped ? b : a;
    ColliderState& high = flipped ? a : b;
    Touch& touch = touches_.emplace_back();
    touch.key = Key{low.id, high.id, trigger, &low, &high};
    touch.firstContact = static_cast<std::uint32_t>(contacts_.size());
    return touch;
}

void ContactTracker::addTrigger(ColliderState& a, ColliderState& b) {
    bool flipped = false;
    add(a, b, true, flipped);
}

void ContactTracker::addCollision(ColliderState& a, ColliderState& b, std::span<const ContactPoint> contactsOfA,
                                  const glm::vec3& impulseOnA, const glm::vec3& relativeVelocityOfA) {
    bool flipped = false;
    Touch& touch = add(a, b, false, flipped);
    const float sign = flipped ? -1.0f : 1.0f;
    for (ContactPoint contact : contactsOfA) {
        contact.normal *= sign;
        if (flipped) std::swap(contact.thisCollider, contact.otherCollider);
        contacts_.push_back(contact);
    }
    touch.contactCount = static_cast<std::uint32_t>(contactsOfA.size());
    touch.impulse = impulseOnA * sign;
    touch.relativeVelocity = relativeVelocityOfA * sign;
}

void ContactTracker::finishStep() {
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.key < b.key; });
    // A swept touch may repeat a pair the manifolds found; the first (with its contacts) stays.
    touches_.erase(std::unique(touches_.begin(), touches_.end(),
                               [](const Touch& a, const Touch& b) { return a.key.sameAs(b.key); }),
                   touches_.end());

    events_.clear();
    std::size_t old = 0;
    for (std::size_t now = 0; now < touches_.size(); ++now) {
        const Key& key = touches_[now].key;
        while (old < previous_.size() && previous_[old] < key) events_.push_back({Phase::Exit, previous_[old++], -1});
        const bool continues = old < previous_.size() && previous_[old].sameAs(key);
        events_.push_back({continues ? Phase::Stay : Phase::Enter, key, static_cast<int>(now)});
        if (continues) ++old;
    }
    while (old < previous_.size()) events_.push_back({Phase::Exit, previous_[old++], -1});

    previous_.clear();
    for (const Touch& touch : touches_) previous_.push_back(touch.key);
}

void ContactTracker::forget(std::uint64_t colliderId) {
    std::erase_if(previous_, [colliderId](const Key& key) { return key.low == colliderId || key.high == colliderId; });
    if (dispatching_) removedWhileDispatching_.push_back(colliderId);
}

bool ContactTracker::gone(std::uint64_t id) const {
    return std::find(removedWhileDispatching_.begin(), removedWhileDispatching_.end(), id) !=
           removedWhileDispatching_.end();
}

void ContactTracker::dispatch() {
    dispatching_ = true;
    removedWhileDispatching_.clear();
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event event = events_[i];
        const Touch* touch = event.touch >= 0 ? &touches_[static_cast<std::size_t>(event.touch)] : nullptr;
        for (int side = 0; side < 2; ++side) {
            if (gone(event.key.low) || gone(event.key.high)) break;
            ColliderState& self = side == 0 ? *event.key.lowState : *event.key.highState;
            ColliderState& other = side == 0 ? *event.key.highState : *event.key.lowState;
            if (event.key.trigger)
                notifyTrigger(event.phase, self, other);
            else
                notifyCollision(event.phase, self, other, touch, side == 0);
        }
    }
    dispatching_ = false;
    removedWhileDispatching_.clear();
}

void ContactTracker::callObject(GameObject& object, const char* hook, auto&& call) {
    const auto life = object.lifeToken(); // kept: a handler may destroy the object at once
    // The components there now, each while it lives: a handler may add or remove components.
    std::vector<std::pair<Component*, std::shared_ptr<LifeToken>>> receivers;
    for (const auto& component : object.components()) receivers.emplace_back(component.get(), component->lifeToken());
    for (const auto& [component, alive] : receivers) {
        if (!life->alive) return;
        if (!alive->alive || !component->isActiveAndEnabled()) continue;
        try {
            call(*component);
        } catch (const std::exception& error) {
            log::error("{}.{}: {}", component->typeName(), hook, error.what());
        } catch (...) {
            log::error("{}.{}: unknown error", component->typeName(), hook);
        }
    }
}

template <class Call> void ContactTracker::callReceivers(ColliderState& self, const char* hook, Call&& call) {
    // The collider's own object hears it, and the body's object when the collider sits below it.
    GameObject& object = self.collider->gameObject();
    GameObject* bodyObject = self.body ? &self.body->rigidbody->gameObject() : nullptr;
    if (bodyObject == &object) bodyObject = nullptr;
    const auto bodyLife = bodyObject ? bodyObject->lifeToken() : nullptr;
    const std::uint64_t id = self.id;
    callObject(object, hook, call);
    if (bodyObject && bodyLife->alive && !gone(id)) callObject(*bodyObject, hook, call);
}

void ContactTracker::notifyTrigger(Phase phase, ColliderState& self, ColliderState& other) {
    Collider& otherCollider = *other.collider;
    const char* hook = hookName(true, static_cast<int>(phase));
    const std::uint64_t selfId = self.id, otherId = other.id; // (the states may go with their colliders)
    callReceivers(self, hook, [&](Component& component) {
        if (gone(selfId) || gone(otherId)) return; // the pair ended under an earlier handler
        switch (phase) {
        case Phase::Enter: component.onTriggerEnter(otherCollider); break;
        case Phase::Stay: component.onTriggerStay(otherCollider); break;
        case Phase::Exit: component.onTriggerExit(otherCollider); break;
        }
    });
}

void ContactTracker::notifyCollision(Phase phase, ColliderState& self, ColliderState& other, const Touch* touch,
                                     bool selfIsLow) {
    Collision& collision = scratch_;
    collision.collider = other.collider;
    collision.gameObject = &other.collider->gameObject();
    collision.rigidbody = other.body ? other.body->rigidbody : nullptr;
    collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other.collider->transform();
    collision.thisCollider = self.collider;
    collision.contacts.clear();
    collision.impulse = glm::vec3(0.0f);
    collision.relativeVelocity = glm::vec3(0.0f);
    if (touch) {
        const float sign = selfIsLow ? 1.0f : -1.0f;
        for (std::uint32_t i = 0; i < touch->contactCount; ++i) {
            ContactPoint contact = contacts_[touch->firstContact + i];
            contact.normal *= sign;
            if (!selfIsLow) std::swap(contact.thisCollider, contact.otherCollider);
            collision.contacts.push_back(contact);
        }
        collision.impulse = touch->impulse * sign;
        collision.relativeVelocity = touch->relativeVelocity * sign;
    }
    const auto bodyLife = collision.rigidbody ? collision.rigidbody->lifeToken() : nullptr;
    const char* hook = hookName(false, static_cast<int>(phase));
    const std::uint64_t selfId = self.id, otherId = other.id; // (the states may go with their colliders)
    callReceivers(self, hook, [&](Component& component) {
        if (gone(selfId) || gone(otherId)) return; // the pair ended under an earlier handler
        if (bodyLife && !bodyLife->alive) {
            // The other side lost its body: the record names only what still exists.
            collision.rigidbody = nullptr;
            collision.transform = &collision.collider->transform();
        }
        switch (phase) {
        case Phase::Enter: component.onCollisionEnter(collision); break;
        case Phase::Stay: component.onCollisionStay(collision); break;
        case Phase::Exit: component.onCollisionExit(collision); break;
        }
    });
}

} // namespace engine::detail
