#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/geometry/Bounds.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
class PhysicsScene;
struct ColliderState;
}

// A collision shape on an object. Without a Rigidbody on the object or an ancestor it is static and
// follows its transform; with one it moves with that body. Triggers report overlaps instead of
// colliding, and queries see them too.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // Contact material: Bullet's friction and restitution.
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider moves with (on its object or the nearest ancestor), if any is active.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned bounds of the shape.
    Bounds bounds() const;
    // Creation order; contacts and overlap results are ordered by it.
    std::uint64_t colliderId() const { return colliderId_; }
    // True while the physics world holds the shape (enabled on an active object).
    bool isRegistered() const { return state_ != nullptr; }

    virtual ColliderGeometry geometry() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    // Subclasses call this when their geometry changed; the shape is rebuilt before the next step or query.
    void geometryChanged();

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsScene;
    detail::ColliderState* state_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    std::uint64_t colliderId_;
    bool trigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
};
void describeType(Fields<Collider>& fields); // in PhysicsRegistration.cpp

} // namespace engine
