#pragma once
// Turns the pairs touching after each step into enter / stay / exit calls, by comparing them with the
// pairs of the step before. Calls go out after the step, never from inside Bullet, in the order of
// (lower collider id, higher collider id); handlers may destroy or disable anything.
//
// Every pair is tracked, but a call is prepared only for a side with a component that hears it (see
// Component::hearsContact): resting piles nobody listens to cost the diff and nothing more.
#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
struct LifeToken;
} // namespace engine

namespace engine::detail {

struct ColliderState;

// Where a solid pair's contact points come from: a Bullet manifold and which of its points are the
// pair's. Read only for a pair someone listens to, before any handler runs.
struct ContactSource {
    const void* manifold = nullptr;
    std::uint8_t points = 0; // bit i: the manifold's point i
};

class ContactReader {
public:
    // Appends the pair's points seen from `a` (the manifold's first side) and gives the impulse on `a`
    // and a's velocity minus b's before the step.
    virtual void read(const ContactSource& source, const ColliderState& a, const ColliderState& b,
                      std::vector<ContactPoint>& points, glm::vec3& impulseOnA, glm::vec3& relativeVelocityOfA) const = 0;

protected:
    ~ContactReader() = default;
};

class ContactTracker {
public:
    // `componentAttachCount` moves whenever a component is attached in the world: then who hears
    // which collider's calls is asked again.
    void beginStep(std::uint64_t componentAttachCount);
    // A side of a pair: the collider and its id (which the caller may have at hand without the state).
    struct Side {
        ColliderState* state;
        std::uint64_t id;
    };
    void addTrigger(Side a, Side b);
    void addCollision(Side a, Side b, const ContactSource& source);
    // Diffs against the last step and prepares the calls someone hears, reading their contacts.
    void finishStep(const ContactReader& reader);
    void dispatch();
    // A collider left the world: its pairs end without exit calls.
    void forget(std::uint64_t colliderId);
    // Who hears this collider may have changed (it moved to another body).
    void receiversChanged(ColliderState& state);

private:
    enum class Phase { Enter, Stay, Exit };
    struct Key {
        std::uint64_t low = 0, high = 0;
        bool trigger = false;
        ColliderState* lowState = nullptr;
        ColliderState* highState = nullptr;
        bool sameAs(const Key& other) const { return low == other.low && high == other.high && trigger == other.trigger; }
    };
    struct Touch {
        Key key;
        ContactSource source;
        bool sourceFromHigh = false; // the manifold's first side is the high collider
    };
    // What the sort orders: a touch's key, with its place as the tie-break (the first added wins).
    struct Order {
        std::uint64_t low, highAndKind;
        std::uint32_t touch;
        friend bool operator<(const Order& a, const Order& b) {
            if (a.low != b.low) return a.low < b.low;
            if (a.highAndKind != b.highAndKind) return a.highAndKind < b.highAndKind;
            return a.touch < b.touch;
        }
    };
    struct Event {
        Phase phase;
        Key key;
        std::uint8_t sides;      // bit 0: the low side hears it, bit 1: the high side
        std::uint32_t firstContact = 0, contactCount = 0;
        glm::vec3 impulse{0.0f};          // on the low side
        glm::vec3 relativeVelocity{0.0f}; // low side minus high side
    };
    struct Hook {
        ContactHook bit;
        const char* name;
    };
    struct Receiver {
        Component* component;
        std::shared_ptr<LifeToken> life;
    };

    static bool before(const Key& a, const Key& b);
    std::uint8_t hears(ColliderState& state);
    bool sameTouchesAsLastStep() const;
    // Which sides hear this call (bit 0: the low side, bit 1: the high side).
    std::uint8_t heard(const Key& key, Phase phase);
    void addEvent(Phase phase, const Key& key, const Touch* touch, const ContactReader& reader);
    bool gone(std::uint64_t id) const;
    void deliver(const Event& event, bool lowSide);
    template <class Call> void callReceivers(ColliderState& self, const Hook& hook, std::uint64_t otherId, Call&& call);
    // Returns whether a component there may still hear the hook.
    bool callObject(GameObject& object, const Hook& hook, std::uint64_t selfId, std::uint64_t otherId, auto&& call);
    Collision& recordFor(const Event& event, bool lowSide);

    std::vector<Touch> touches_, lastTouches_;
    std::vector<Order> order_;
    std::vector<std::uint32_t> heardStays_; // the touches whose stays someone heard, in call order
    std::vector<Key> previous_, current_;
    std::vector<Event> events_;
    std::vector<ContactPoint> contacts_;
    std::vector<Receiver> receivers_;
    std::vector<std::uint64_t> removedWhileDispatching_;
    std::uint64_t hearingChecked_ = 1; // ColliderState::hearsCheckedAt matches it while still good
    std::uint64_t attachCountSeen_ = ~0ull;
    bool changedSinceLastStep_ = true; // the pairs or who hears them may differ from last step's
    Collision scratch_;
    bool dispatching_ = false;
};

} // namespace engine::detail
