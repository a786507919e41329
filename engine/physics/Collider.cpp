/*
 * Holds what the 3D colliders share: registration, contact settings and world bounds. Enabling a
 * collider registers it with its world's PhysicsWorld, which fills in physics_ and state_;
 * disabling or destroying it clears both again. Setters change a field and call geometryChanged,
 * which reaches the scene only while the collider is registered. bounds() works from geometry()
 * and the transform alone, so it also answers for unregistered colliders.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// Incremented before use, so the first id is 1 and 0 is not handed out.
std::uint64_t lastColliderId = 0;

// Takes all eight corners, since rotation can make any of them the extreme one. The bits of corner
// pick high or low per axis: 5 means high x, low y, high z.
Bounds transformedBounds(const glm::mat4& toWorld, const glm::vec3& low, const glm::vec3& high) {
    glm::vec3 worldLow(std::numeric_limits<float>::max()), worldHigh(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        const glm::vec3 world = math::transformPoint(toWorld, local);
        worldLow = glm::min(worldLow, world);
        worldHigh = glm::max(worldHigh, world);
    }
    return Bounds::fromMinMax(worldLow, worldHigh);
}

} // namespace

Collider::Collider() : colliderId_(++lastColliderId) {}

Collider::~Collider() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::onEnable() { PhysicsWorld::of(world()).addCollider(*this); }

void Collider::onDisable() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    geometryChanged();
}

void Collider::setFriction(float friction) {
    friction_ = std::max(0.0f, friction);
    geometryChanged();
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    geometryChanged();
}

void Collider::geometryChanged() {
    if (physics_) physics_->colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (state_ && physics_) {
        // Handles pending changes first, so that the body link read next is current.
        physics_->scene().processDirty();
        return state_->body ? state_->body->rigidbody : nullptr;
    }
    return gameObject().getComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    const ColliderGeometry shape = geometry();
    const Transform& placement = transform();
    switch (shape.kind) {
    case ColliderGeometry::Kind::Box:
        return transformedBounds(placement.localToWorldMatrix(), shape.center - shape.size * 0.5f,
                                 shape.center + shape.size * 0.5f);
    case ColliderGeometry::Kind::Sphere: {
        const glm::vec3 scale = glm::abs(placement.lossyScale());
        // The largest axis counts, whatever its sign: radius 0.5 at scale (1, -3, 2) gives 1.5.
        const float radius = shape.radius * std::max({scale.x, scale.y, scale.z});
        return {placement.transformPoint(shape.center), glm::vec3(radius)};
    }
    case ColliderGeometry::Kind::Capsule: {
        glm::vec3 half(shape.radius);
        // Height includes the caps, so half the length is never below the radius: radius 0.5 and
        // height 2 along y give (0.5, 1, 0.5).
        half[std::clamp(shape.direction, 0, 2)] = std::max(shape.radius, shape.height * 0.5f);
        return transformedBounds(placement.localToWorldMatrix(), shape.center - half, shape.center + half);
    }
    case ColliderGeometry::Kind::ConvexMesh:
    case ColliderGeometry::Kind::TriangleMesh: break;
    }
    // Without vertices the loop below would leave low above high, so the result is a zero-size box
    // at the object.
    if (!shape.mesh || shape.mesh->vertices.empty()) return {placement.position(), glm::vec3(0.0f)};
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& vertex : shape.mesh->vertices) {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    return transformedBounds(placement.localToWorldMatrix(), low, high);
}

} // namespace engine
