#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;

// The small 2D world: integrates dynamic 2D bodies, then reports 2D trigger enters and exits in
// collider-id order. Installed on first use by the 2D components.
class PhysicsWorld2D final : public WorldSystem {
public:
    static PhysicsWorld2D& of(World& world);

    void physicsStep(float step) override;

    glm::vec2 gravity() const { return gravity_; }
    void setGravity(const glm::vec2& gravity) { gravity_ = gravity; }
    std::size_t colliderCount() const { return colliders_.size(); }

    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);

private:
    struct Pair {
        std::uint64_t low, high;
        Ref<Collider2D> a, b;
        bool sameAs(const Pair& other) const { return low == other.low && high == other.high; }
    };

    bool reportable(const Collider2D& a, const Collider2D& b) const;
    std::vector<Pair> touchingPairs() const;
    void notify(bool entering, Collider2D& self, Collider2D& other);

    glm::vec2 gravity_{0.0f, -9.81f};
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Pair> previous_;
};

} // namespace engine
