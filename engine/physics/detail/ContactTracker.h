#pragma once
// Turns the pairs touching after each step into enter / stay / exit calls, by comparing them with the
// pairs of the step before. Calls go out after the step, never from inside Bullet, in the order of
// (lower collider id, higher collider id); handlers may destroy or disable anything.
#include "engine/physics/Collision.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace engine::detail {

struct ColliderState;

class ContactTracker {
public:
    void beginStep();
    void addTrigger(ColliderState& a, ColliderState& b);
    // Contacts, impulse and velocity as seen from `a`.
    void addCollision(ColliderState& a, ColliderState& b, std::span<const ContactPoint> contactsOfA,
                      const glm::vec3& impulseOnA, const glm::vec3& relativeVelocityOfA);
    void finishStep();
    void dispatch();
    // A collider left the world: its pairs end without exit calls.
    void forget(std::uint64_t colliderId);

private:
    enum class Phase { Enter, Stay, Exit };
    struct Key {
        std::uint64_t low = 0, high = 0;
        bool trigger = false;
        ColliderState* lowState = nullptr;
        ColliderState* highState = nullptr;
        friend bool operator<(const Key& a, const Key& b) {
            if (a.low != b.low) return a.low < b.low;
            if (a.high != b.high) return a.high < b.high;
            return a.trigger < b.trigger;
        }
        bool sameAs(const Key& other) const { return low == other.low && high == other.high && trigger == other.trigger; }
    };
    struct Touch {
        Key key;
        std::uint32_t firstContact = 0, contactCount = 0;
        glm::vec3 impulse{0.0f};          // on the low side
        glm::vec3 relativeVelocity{0.0f}; // low side minus high side
    };
    struct Event {
        Phase phase;
        Key key;
        int touch; // index into touches_, -1 for exits
    };

    Touch& add(ColliderState& a, ColliderState& b, bool trigger, bool& flipped);
    bool gone(std::uint64_t id) const;
    void notifyTrigger(Phase phase, ColliderState& self, ColliderState& other);
    void notifyCollision(Phase phase, ColliderState& self, ColliderState& other, const Touch* touch, bool selfIsLow);
    template <class Call> void callReceivers(ColliderState& self, const char* hook, Call&& call);
    static void callObject(GameObject& object, const char* hook, auto&& call);

    std::vector<Touch> touches_;
    std::vector<ContactPoint> contacts_;
    std::vector<Key> previous_;
    std::vector<Event> events_;
    std::vector<std::uint64_t> removedWhileDispatching_;
    Collision scratch_;
    bool dispatching_ = false;
};

} // namespace engine::detail
