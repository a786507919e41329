/*
 * Moves the 2D bodies, then finds the overlapping collider pairs and tells components which pairs
 * began or ended since the last step. Pairs are kept sorted by collider id, so one merge of the
 * old and new lists yields the events in a repeatable order. Handlers run last, after the new list
 * is stored, because they may disable or destroy the colliders involved. Overlaps are only
 * reported; nothing here pushes shapes apart.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

namespace engine {

PhysicsWorld2D& PhysicsWorld2D::of(World& world) {
    if (auto* installed = world.system<PhysicsWorld2D>()) return *installed;
    return world.addSystem(std::make_unique<PhysicsWorld2D>());
}

void PhysicsWorld2D::addCollider(Collider2D& collider) {
    // A second add is ignored, so a collider is listed once and cannot pair with itself.
    if (collider.physics_) return;
    collider.physics_ = this;
    colliders_.push_back(&collider);
}

void PhysicsWorld2D::removeCollider(Collider2D& collider) {
    if (collider.physics_ != this) return;
    collider.physics_ = nullptr;
    std::erase(colliders_, &collider);
    // Its pairs end without exit calls.
    const std::uint64_t id = collider.colliderId();
    // If the collider is added again while still overlapping, the pair counts as new and enters
    // again.
    std::erase_if(previous_, [id](const Pair& pair) { return pair.low == id || pair.high == id; });
}

void PhysicsWorld2D::addBody(Rigidbody2D& body) {
    if (body.physics_) return;
    body.physics_ = this;
    bodies_.push_back(&body);
}

void PhysicsWorld2D::removeBody(Rigidbody2D& body) {
    if (body.physics_ != this) return;
    body.physics_ = nullptr;
    std::erase(bodies_, &body);
}

// Needs a trigger, a non-static body on at least one side, two different bodies and layers that
// collide. Two triggers without bodies therefore never report.
bool PhysicsWorld2D::reportable(const Collider2D& a, const Collider2D& b) const {
    if (!a.isTrigger() && !b.isTrigger()) return false;
    const Rigidbody2D* bodyA = a.attachedRigidbody();
    const Rigidbody2D* bodyB = b.attachedRigidbody();
    const bool movesA = bodyA && bodyA->bodyType() != BodyType2D::Static;
    const bool movesB = bodyB && bodyB->bodyType() != BodyType2D::Static;
    if (!movesA && !movesB) return false;
    if (bodyA && bodyA == bodyB) return false;
    return Layers::collides(a.gameObject().layer(), b.gameObject().layer());
}

std::vector<PhysicsWorld2D::Pair> PhysicsWorld2D::touchingPairs() const {
    struct Placed {
        Collider2D* collider;
        Shape2D shape;
        glm::vec2 low, high;
    };
    std::vector<Placed> placed;
    placed.reserve(colliders_.size());
    for (Collider2D* collider : colliders_) {
        if (!collider->isActiveAndEnabled()) continue;
        const Shape2D shape = collider->worldShape();
        placed.push_back({collider, shape, shape.center - shape.reach(), shape.center + shape.reach()});
    }
    // Sweep along x: only shapes whose x ranges meet are compared.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.low.x < b.low.x; });
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        // The list is sorted by left edge, so the first shape starting beyond a's right edge ends
        // the search. With x ranges 0..2, 1..3 and 5..6, the first is compared with the second and
        // stops at the third.
        for (std::size_t j = i + 1; j < placed.size() && placed[j].low.x <= placed[i].high.x; ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            if (a.low.y > b.high.y || b.low.y > a.high.y) continue;
            // The exact shape test follows the cheap box tests, and the body lookups run only for
            // shapes that really overlap.
            if (!overlaps(a.shape, b.shape) || !reportable(*a.collider, *b.collider)) continue;
            // Lower id first gives a pair one form whichever shape the sweep met first; the merge
            // in physicsStep relies on this and on the sort below.
            const bool aFirst = a.collider->colliderId() < b.collider->colliderId();
            Collider2D* low = aFirst ? a.collider : b.collider;
            Collider2D* high = aFirst ? b.collider : a.collider;
            pairs.push_back({low->colliderId(), high->colliderId(), Ref<Collider2D>(low), Ref<Collider2D>(high)});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return a.low != b.low ? a.low < b.low : a.high < b.high;
    });
    return pairs;
}

void PhysicsWorld2D::physicsStep(float step) {
    // A copy, so that bodies added or removed during integrate do not disturb the loop.
    const std::vector<Rigidbody2D*> bodies = bodies_;
    for (Rigidbody2D* body : bodies)
        if (body->physics_ == this) body->integrate(step, gravity_);

    std::vector<Pair> current = touchingPairs();
    struct Event {
        bool entering;
        Pair pair;
    };
    std::vector<Event> events;
    std::size_t old = 0;
    const auto before = [](const Pair& a, const Pair& b) { return a.low != b.low ? a.low < b.low : a.high < b.high; };
    // Merges two sorted lists. With previous 1-2, 2-5 and current 1-2, 1-3, pair 1-2 continues
    // silently, 1-3 enters and 2-5 exits.
    for (const Pair& pair : current) {
        while (old < previous_.size() && before(previous_[old], pair)) events.push_back({false, previous_[old++]});
        if (old < previous_.size() && previous_[old].sameAs(pair))
            ++old;
        else
            events.push_back({true, pair});
    }
    while (old < previous_.size()) events.push_back({false, previous_[old++]});
    // Stored before any handler runs, so a removeCollider call from a handler edits the new list;
    // the events hold their own copies.
    previous_ = std::move(current);

    for (const Event& event : events) {
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? event.pair.a.get() : event.pair.b.get();
            Collider2D* other = side == 0 ? event.pair.b.get() : event.pair.a.get();
            // An earlier handler may have removed either collider. Both sides need both, so the
            // other side is dropped too.
            if (!self || !other || !self->isRegistered() || !other->isRegistered()) break;
            notify(event.entering, *self, *other);
        }
    }
}

void PhysicsWorld2D::notify(bool entering, Collider2D& self, Collider2D& other) {
    // The collider's object hears it, and the body's object when the collider sits below it.
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* body = self.attachedRigidbody(); body && &body->gameObject() != objects[0]) objects[1] = &body->gameObject();
    // Shared tokens can still be read after a handler has destroyed the object, which ends the
    // loop below.
    const std::shared_ptr<LifeToken> lives[2] = {objects[0]->lifeToken(), objects[1] ? objects[1]->lifeToken() : nullptr};
    const Ref<Collider2D> otherRef(other);
    for (int which = 0; which < 2; ++which) {
        GameObject* object = objects[which];
        if (!object) continue;
        const auto& life = lives[which];
        // Indexed, with the size read again each time, because a handler may add components and
        // reallocate the list.
        for (std::size_t i = 0; life->alive && i < object->components().size(); ++i) {
            Component* component = object->components()[i].get();
            if (!component->isActiveAndEnabled() || !otherRef) continue;
            try {
                if (entering)
                    component->onTriggerEnter2D(other);
                else
                    component->onTriggerExit2D(other);
            } catch (const std::exception& error) {
                // A throwing handler is logged and the remaining components still get their call.
                log::error("{}.{}: {}", component->typeName(), entering ? "onTriggerEnter2D" : "onTriggerExit2D", error.what());
            } catch (...) {
                log::error("{}.{}: unknown error", component->typeName(), entering ? "onTriggerEnter2D" : "onTriggerExit2D");
            }
        }
    }
}

} // namespace engine
