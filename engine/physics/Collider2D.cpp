/*
 * Registers 2D colliders with their world's PhysicsWorld2D while they are enabled, and gives
 * subclasses the world centre, angle and scale, read from the transform on each call.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace engine {
namespace {
std::uint64_t lastCollider2DId = 0;
}

Collider2D::Collider2D() : colliderId_(++lastCollider2DId) {}

Collider2D::~Collider2D() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider2D::onEnable() { PhysicsWorld2D::of(world()).addCollider(*this); }

void Collider2D::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody2D>(); }

glm::vec2 Collider2D::worldCenter() const { return glm::vec2(transform().transformPoint(glm::vec3(offset_, 0.0f))); }

float Collider2D::worldAngle() const {
    // The angle is that of the right axis seen in x/y: right (0, 1, 0) gives pi/2.
    const glm::vec3 right = transform().right();
    return std::atan2(right.y, right.x);
}

// Mirroring is dropped: scale (-2, 3) becomes (2, 3).
glm::vec2 Collider2D::worldScale() const { return glm::abs(glm::vec2(transform().lossyScale())); }

} // namespace engine
