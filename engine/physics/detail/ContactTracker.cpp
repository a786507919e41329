/*
 * Collects the touching pairs of one physics step and turns them into calls on components.
 * beginStep sets the last step's touches aside, addTrigger and addCollision gather the new ones,
 * finishStep compares them with the pairs before and prepares events, and dispatch runs the
 * handlers; they must run in that order. Contacts are copied into one shared list during
 * finishStep, so dispatch does not go back to the manifolds. What a collider's listeners hear is
 * cached in its ColliderState and renewed when a counter moves.
 */
#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsState.h"

#include <algorithm>

namespace engine::detail {
namespace {

// The first index is 1 for a trigger pair and 0 for a solid one, the second is the Phase value, so
// the columns must keep the order Enter, Stay, Exit.
constexpr ContactHook kHooks[2][3] = {
    {ContactHook::CollisionEnter, ContactHook::CollisionStay, ContactHook::CollisionExit},
    {ContactHook::TriggerEnter, ContactHook::TriggerStay, ContactHook::TriggerExit}};
// Indexed exactly like kHooks; the names serve the error log when a handler throws.
constexpr const char* kHookNames[2][3] = {{"onCollisionEnter", "onCollisionStay", "onCollisionExit"},
                                          {"onTriggerEnter", "onTriggerStay", "onTriggerExit"}};

// The masks below join hooks with OR, which relies on each ContactHook value being a separate bit
// that fits in eight.
std::uint8_t bit(ContactHook hook) { return static_cast<std::uint8_t>(hook); }

// Joins what the components of this one object hear; parents and children are not looked at, so
// hears() asks the body's object separately.
std::uint8_t hooksHeardBy(const GameObject& object) {
    std::uint8_t heard = 0;
    for (const auto& component : object.components())
        for (const auto& kind : kHooks)
            for (ContactHook hook : kind)
                if (component->hearsContact(hook)) heard |= bit(hook);
    return heard;
}

} // namespace

// Swapping rather than copying lets both lists keep their storage from step to step. When the
// attach count has moved, raising hearingChecked_ makes the cached answers of the colliders stale
// at once, without visiting them.
void ContactTracker::beginStep(std::uint64_t componentAttachCount) {
    std::swap(touches_, lastTouches_);
    touches_.clear();
    if (componentAttachCount == attachCountSeen_) return;
    attachCountSeen_ = componentAttachCount;
    ++hearingChecked_;
    changedSinceLastStep_ = true;
}

// hearingChecked_ starts at 1 and only rises, so 0 never matches it and the next hears() call asks
// again. The shortcut in finishStep must be dropped too, since heardStays_ was made from the old
// answer.
void ContactTracker::receiversChanged(ColliderState& state) {
    state.hearsCheckedAt = 0;
    changedSinceLastStep_ = true;
}

// The lower id goes first, so a pair gets the same key whichever way round it is reported. A
// trigger pair carries no contact source.
void ContactTracker::addTrigger(Side a, Side b) {
    const bool flipped = b.id < a.id;
    const Side& low = flipped ? b : a;
    const Side& high = flipped ? a : b;
    touches_.push_back({Key{low.id, high.id, true, low.state, high.state}, {}, false});
}

// Besides ordering the pair, this remembers whether it was turned round, because the manifold's
// points stay as seen from `a`. With a.id 7 and b.id 3 the key is (3, 7) and sourceFromHigh is
// true.
void ContactTracker::addCollision(Side a, Side b, const ContactSource& source) {
    const bool flipped = b.id < a.id;
    const Side& low = flipped ? b : a;
    const Side& high = flipped ? a : b;
    touches_.push_back({Key{low.id, high.id, false, low.state, high.state}, source, flipped});
}

// Must agree with the order of Order::operator<, leaving out its tie-break; the merge in
// finishStep walks two lists that rely on the same order.
bool ContactTracker::before(const Key& a, const Key& b) {
    if (a.low != b.low) return a.low < b.low;
    if (a.high != b.high) return a.high < b.high;
    return a.trigger < b.trigger;
}

// Returns the cached mask while its stamp matches hearingChecked_. callReceivers may clear bits in
// the mask between two full checks.
std::uint8_t ContactTracker::hears(ColliderState& state) {
    if (state.hearsCheckedAt == hearingChecked_) return state.hears;
    // The collider's own object hears its calls, and the body's object when the collider sits below it.
    const GameObject& object = state.collider->gameObject();
    state.hears = hooksHeardBy(object);
    if (state.body) {
        const GameObject& bodyObject = state.body->rigidbody->gameObject();
        if (&bodyObject != &object) state.hears |= hooksHeardBy(bodyObject);
    }
    state.hearsCheckedAt = hearingChecked_;
    return state.hears;
}

// Compares place by place, without sorting. The same pairs found in another order count as a
// change, which costs a full diff but gives the same events.
bool ContactTracker::sameTouchesAsLastStep() const {
    if (changedSinceLastStep_ || touches_.size() != lastTouches_.size()) return false;
    for (std::size_t i = 0; i < touches_.size(); ++i)
        if (!touches_[i].key.sameAs(lastTouches_[i].key)) return false;
    return true;
}

void ContactTracker::finishStep(const ContactReader& reader) {
    events_.clear();
    contacts_.clear();
    // Resting contacts find the same pairs in the same order step after step: nothing entered or
    // left, and the stays someone hears are last step's.
    if (sameTouchesAsLastStep()) {
        // The stored indices still fit because the touches have the same keys in the same places.
        // previous_ is left alone, as it already holds these pairs, and addEvent checks again who
        // hears them.
        for (std::uint32_t index : heardStays_) addEvent(Phase::Stay, touches_[index].key, &touches_[index], reader);
        return;
    }
    changedSinceLastStep_ = false;
    heardStays_.clear();
    order_.clear();
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        const Key& key = touches_[i].key;
        // The kind goes into the lowest bit, so high id 7 gives 14 for a solid pair and 15 for a
        // trigger, and the solid one sorts first as in before(). Ids must stay below 2^63 for the
        // shift to keep them whole.
        order_.push_back({key.low, key.high << 1 | (key.trigger ? 1u : 0u), static_cast<std::uint32_t>(i)});
    }
    std::sort(order_.begin(), order_.end());

    current_.clear();
    // Both lists are sorted, so one pass is enough. With pairs 1-2 and 1-4 before and 1-2 and 1-3
    // now, 1-2 stays, 1-3 enters, and 1-4 is left over and exits after the loop.
    std::size_t old = 0;
    for (const Order& entry : order_) {
        const Touch& touch = touches_[entry.touch];
        const Key& key = touch.key;
        // A swept touch may repeat a pair the manifolds found; the first (with its contacts) stays.
        if (!current_.empty() && current_.back().sameAs(key)) continue;
        while (old < previous_.size() && before(previous_[old], key)) addEvent(Phase::Exit, previous_[old++], nullptr, reader);
        const bool continues = old < previous_.size() && previous_[old].sameAs(key);
        if (continues) ++old;
        addEvent(continues ? Phase::Stay : Phase::Enter, key, &touch, reader);
        // Asked for entering pairs as well, since they will be stays if the next step finds the
        // same touches.
        if (heard(key, Phase::Stay)) heardStays_.push_back(entry.touch); // (for the next step's stays)
        current_.push_back(key);
    }
    while (old < previous_.size()) addEvent(Phase::Exit, previous_[old++], nullptr, reader);
    std::swap(previous_, current_);
}

// Turns a pair and phase into the two-bit mask of sides. A result of 3 means that both sides hear
// the call.
std::uint8_t ContactTracker::heard(const Key& key, Phase phase) {
    const std::uint8_t hook = bit(kHooks[key.trigger ? 1 : 0][static_cast<int>(phase)]);
    return static_cast<std::uint8_t>(((hears(*key.lowState) & hook) ? 1 : 0) | ((hears(*key.highState) & hook) ? 2 : 0));
}

// Events point into contacts_ by start and count, because that list can move in memory as it
// grows. Triggers and exits keep a count of zero, and a pair nobody hears makes no event.
void ContactTracker::addEvent(Phase phase, const Key& key, const Touch* touch, const ContactReader& reader) {
    const std::uint8_t sides = heard(key, phase);
    if (sides == 0) return;
    Event& event = events_.emplace_back(Event{phase, key, sides});
    if (key.trigger || !touch) return;
    // Read now: a handler may remove a body, and its manifolds with it.
    ColliderState& first = touch->sourceFromHigh ? *key.highState : *key.lowState;
    // The reader must get the states in the manifold's own order, not in key order.
    ColliderState& second = touch->sourceFromHigh ? *key.lowState : *key.highState;
    event.firstContact = static_cast<std::uint32_t>(contacts_.size());
    reader.read(touch->source, first, second, contacts_, event.impulse, event.relativeVelocity);
    event.contactCount = static_cast<std::uint32_t>(contacts_.size()) - event.firstContact;
    // From here the values are as seen from the high collider. Turning them round makes every
    // stored event read from the low side, which recordFor counts on.
    if (!touch->sourceFromHigh) return;
    for (std::size_t i = event.firstContact; i < contacts_.size(); ++i) {
        contacts_[i].normal = -contacts_[i].normal;
        std::swap(contacts_[i].thisCollider, contacts_[i].otherCollider);
    }
    event.impulse = -event.impulse;
    event.relativeVelocity = -event.relativeVelocity;
}

// Taking the pairs out of previous_ keeps the next diff from making exits for them, and from
// following pointers to a state that is gone. During dispatch the id is also noted, so that events
// already prepared are skipped.
void ContactTracker::forget(std::uint64_t colliderId) {
    changedSinceLastStep_ = true;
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
    for (const Event& event : events_) {
        for (int side = 0; side < 2; ++side) {
            // Checked before each side, because the low side's handlers may already have removed
            // one of the two colliders. The id is compared first since the state pointers in the
            // key may no longer be valid.
            if (gone(event.key.low) || gone(event.key.high)) break;
            if (event.sides & (1 << side)) deliver(event, side == 0);
        }
    }
    dispatching_ = false;
    removedWhileDispatching_.clear();
}

// Fills the one shared record, so its contents last until the next call. For the high side the
// normals, impulse and velocity change sign and the two colliders of each contact trade places, so
// a handler sees itself as `thisCollider`.
Collision& ContactTracker::recordFor(const Event& event, bool lowSide) {
    const ColliderState& self = lowSide ? *event.key.lowState : *event.key.highState;
    const ColliderState& other = lowSide ? *event.key.highState : *event.key.lowState;
    Collision& collision = scratch_;
    collision.collider = other.collider;
    collision.gameObject = &other.collider->gameObject();
    collision.rigidbody = other.body ? other.body->rigidbody : nullptr;
    collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other.collider->transform();
    collision.thisCollider = self.collider;
    collision.contacts.clear();
    const float sign = lowSide ? 1.0f : -1.0f;
    for (std::uint32_t i = 0; i < event.contactCount; ++i) {
        ContactPoint contact = contacts_[event.firstContact + i];
        contact.normal *= sign;
        if (!lowSide) std::swap(contact.thisCollider, contact.otherCollider);
        collision.contacts.push_back(contact);
    }
    collision.impulse = event.impulse * sign;
    collision.relativeVelocity = event.relativeVelocity * sign;
    return collision;
}

void ContactTracker::deliver(const Event& event, bool lowSide) {
    ColliderState& self = lowSide ? *event.key.lowState : *event.key.highState;
    const ColliderState& other = lowSide ? *event.key.highState : *event.key.lowState;
    // Copied out so that later checks need not read the state.
    const std::uint64_t otherId = other.id; // (the states may go with their colliders)
    const int kind = event.key.trigger ? 1 : 0;
    const Hook hook{kHooks[kind][static_cast<int>(event.phase)], kHookNames[kind][static_cast<int>(event.phase)]};
    if (event.key.trigger) {
        Collider& otherCollider = *other.collider;
        callReceivers(self, hook, otherId, [&](Component& component) {
            switch (event.phase) {
            case Phase::Enter: component.onTriggerEnter(otherCollider); break;
            case Phase::Stay: component.onTriggerStay(otherCollider); break;
            case Phase::Exit: component.onTriggerExit(otherCollider); break;
            }
        });
        return;
    }
    Collision& collision = recordFor(event, lowSide);
    // The token is held here, so it can still be asked after the body itself has been destroyed by
    // a handler.
    const auto bodyLife = collision.rigidbody ? collision.rigidbody->lifeToken() : nullptr;
    callReceivers(self, hook, otherId, [&](Component& component) {
        if (bodyLife && !bodyLife->alive) {
            // The other side lost its body to an earlier handler: the record names only what exists.
            collision.rigidbody = nullptr;
            collision.transform = &collision.collider->transform();
        }
        switch (event.phase) {
        case Phase::Enter: component.onCollisionEnter(collision); break;
        case Phase::Stay: component.onCollisionStay(collision); break;
        case Phase::Exit: component.onCollisionExit(collision); break;
        }
    });
}

// Calls the collider's own object first and then the body's, if that is another object. What is
// needed after the first round is copied beforehand, since a handler may free `self`. An early
// return leaves the hears mask untouched.
template <class Call>
void ContactTracker::callReceivers(ColliderState& self, const Hook& hook, std::uint64_t otherId, Call&& call) {
    GameObject& object = self.collider->gameObject();
    GameObject* bodyObject = self.body ? &self.body->rigidbody->gameObject() : nullptr;
    if (bodyObject == &object) bodyObject = nullptr;
    const auto bodyLife = bodyObject ? bodyObject->lifeToken() : nullptr;
    const std::uint64_t selfId = self.id;
    bool heard = callObject(object, hook, selfId, otherId, call);
    if (bodyObject) {
        if (!bodyLife->alive || gone(selfId) || gone(otherId)) return;
        // The call stands to the left of ||, so the body's object is called even when the first
        // object reported a listener.
        heard = callObject(*bodyObject, hook, selfId, otherId, call) || heard;
    }
    // Nobody there hears this hook (until a component is attached somewhere): stop preparing it.
    if (!heard && !gone(selfId)) self.hears &= static_cast<std::uint8_t>(~bit(hook.bit));
}

// Takes a list of the receivers before the first call, so handlers can change the object's
// components without upsetting the loop. Entries from `first` on belong to this call, and they
// alone are erased at the end.
bool ContactTracker::callObject(GameObject& object, const Hook& hook, std::uint64_t selfId, std::uint64_t otherId,
                                auto&& call) {
    const auto life = object.lifeToken(); // kept: a handler may destroy the object at once
    // The components there now that may hear it, each while it lives: handlers may add or remove components.
    const std::size_t first = receivers_.size();
    for (const auto& component : object.components())
        if (component->hearsContact(hook.bit)) receivers_.push_back({component.get(), component->lifeToken()});
    bool finished = true;
    for (std::size_t i = first; i < receivers_.size(); ++i) {
        // The pair ends when either collider leaves the world under an earlier handler.
        if (!life->alive || gone(selfId) || gone(otherId)) {
            finished = false;
            break;
        }
        Component* component = receivers_[i].component;
        // The life token must be tested first, as the component pointer may be followed only while
        // it is alive. A disabled component is skipped but still counts as a listener below.
        if (!receivers_[i].life->alive || !component->isActiveAndEnabled()) continue;
        // An exception is logged and goes no further, so one failing handler does not keep the
        // others from their calls.
        try {
            call(*component);
        } catch (const std::exception& error) {
            log::error("{}.{}: {}", component->typeName(), hook.name, error.what());
        } catch (...) {
            log::error("{}.{}: unknown error", component->typeName(), hook.name);
        }
    }
    // After an early stop the answer is a cautious true, because not all receivers were called.
    // Otherwise they are asked again, and a false lets the caller drop the hook from the
    // collider's mask.
    bool heard = !finished;
    for (std::size_t i = first; i < receivers_.size() && !heard; ++i)
        heard = receivers_[i].life->alive && receivers_[i].component->hearsContact(hook.bit);
    receivers_.erase(receivers_.begin() + static_cast<std::ptrdiff_t>(first), receivers_.end());
    return heard;
}

} // namespace engine::detail
