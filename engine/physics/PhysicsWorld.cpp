/*
 * Connects a World to its PhysicsScene: it steps the scene, runs queries on it and keeps the links
 * between components and scene states. physicsStep advances the scene and notes the frame, and
 * update then serves only frames without a step. Queries call syncIfAllowed first, so that pending
 * changes are in the scene before the search. The add and remove methods set or clear physics_ and
 * state_ as a pair, and a non-null state_ means registered.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <algorithm>

namespace engine {

// Without an argument it binds to the current world, if there is one. Otherwise world_ stays null
// and clock and physicsStep ask for the current world each time.
PhysicsWorld::PhysicsWorld(World* world)
    : scene_(std::make_unique<detail::PhysicsScene>()), world_(world ? world : (World::hasCurrent() ? &World::current() : nullptr)) {}

// Defined here because the unique_ptr needs the complete PhysicsScene type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Installs the system on first use, so callers need no set-up step; the unique_ptr hands ownership
// to the World.
PhysicsWorld& PhysicsWorld::of(World& world) {
    if (auto* installed = world.system<PhysicsWorld>()) return *installed;
    return world.addSystem(std::make_unique<PhysicsWorld>(&world));
}

const Clock& PhysicsWorld::clock() const { return (world_ ? *world_ : World::current()).clock(); }

// alpha is the share of a step still left over: accumulator 0.005 with step 0.02 gives 0.25. A
// step of 0 or less gives 1 and avoids the division.
void PhysicsWorld::physicsStep(float step) {
    const Clock& time = clock();
    // The accumulator already lost this step: what is left places the drawn pose between steps.
    const float alpha = step > 0 ? std::clamp(static_cast<float>(time.physicsAccumulator / step), 0.0f, 1.0f) : 1.0f;
    // Tells update that this frame already had its step, which was given alpha.
    lastStepFrame_ = time.frameCount;
    scene_->step(step, alpha, (world_ ? *world_ : World::current()).componentAttachCount());
}

void PhysicsWorld::update(float) {
    const Clock& time = clock();
    // The second test also keeps the division below from using a zero or negative step.
    if (time.frameCount == lastStepFrame_ || time.fixedDeltaTime <= 0) return;
    // A frame without a step still moves interpolated bodies along.
    scene_->writeInterpolation(
        std::clamp(static_cast<float>(time.physicsAccumulator / time.fixedDeltaTime), 0.0f, 1.0f));
}

glm::vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }

void PhysicsWorld::setGravity(const glm::vec3& gravity) { scene_->setGravity(gravity); }

float PhysicsWorld::teleportDistance() const { return scene_->teleportDistance(); }

// Negative distances become 0.
void PhysicsWorld::setTeleportDistance(float distance) { scene_->setTeleportDistance(std::max(0.0f, distance)); }

void PhysicsWorld::syncTransforms() { scene_->syncTransforms(); }

// With autoSync_ off, colliders marked by colliderChanged are still processed, but syncTransforms
// is left to an explicit call.
void PhysicsWorld::syncIfAllowed() {
    if (autoSync_)
        scene_->syncTransforms();
    else
        scene_->processDirty();
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit) {
    // Has to come before the search, which could otherwise run on outdated shapes.
    syncIfAllowed();
    return scene_->raycast(origin, direction, maxDistance, mask, hit);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask) {
    syncIfAllowed();
    return scene_->raycastAll(origin, direction, maxDistance, mask);
}

std::vector<Collider*> PhysicsWorld::overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, LayerMask mask) {
    syncIfAllowed();
    // Half extents of (-1, 2, 1) count as (1, 2, 1), and the rotation is brought to unit length.
    // The last value is the radius, which a box leaves at 0.
    detail::PhysicsScene::QueryShape box{detail::PhysicsScene::QueryShape::Kind::Box, center, glm::abs(halfExtents),
                                         glm::normalize(rotation), 0};
    return scene_->overlap(box, mask, false);
}

bool PhysicsWorld::checkBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                            LayerMask mask) {
    syncIfAllowed();
    detail::PhysicsScene::QueryShape box{detail::PhysicsScene::QueryShape::Kind::Box, center, glm::abs(halfExtents),
                                         glm::normalize(rotation), 0};
    // Only whether something was found counts here, so the list itself is dropped.
    return !scene_->overlap(box, mask, true).empty();
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, LayerMask mask) {
    syncIfAllowed();
    // A sphere has no use for extents or rotation, so zero and the identity quaternion fill those
    // places.
    detail::PhysicsScene::QueryShape sphere{detail::PhysicsScene::QueryShape::Kind::Sphere, center, glm::vec3(0.0f),
                                            glm::quat(1, 0, 0, 0), std::abs(radius)};
    return scene_->overlap(sphere, mask, false);
}

bool PhysicsWorld::checkSphere(const glm::vec3& center, float radius, LayerMask mask) {
    syncIfAllowed();
    detail::PhysicsScene::QueryShape sphere{detail::PhysicsScene::QueryShape::Kind::Sphere, center, glm::vec3(0.0f),
                                            glm::quat(1, 0, 0, 0), std::abs(radius)};
    return !scene_->overlap(sphere, mask, true).empty();
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              LayerMask mask, RaycastHit& hit) {
    syncIfAllowed();
    return scene_->sphereCast(origin, radius, direction, maxDistance, mask, hit);
}

std::size_t PhysicsWorld::colliderCount() const { return scene_->colliderCount(); }
std::size_t PhysicsWorld::bodyCount() const { return scene_->bodyCount(); }

// A repeated add is ignored, so a collider has at most one state. The collider keeps a pointer to
// it, so the scene must leave the state at the same address until removal.
void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.state_) return;
    collider.physics_ = this;
    collider.state_ = &scene_->addCollider(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (!collider.state_) return;
    detail::ColliderState& state = *collider.state_;
    // The links are cleared before the scene drops the state, so the collider no longer leads to
    // it during removal; the local reference still does.
    collider.state_ = nullptr;
    collider.physics_ = nullptr;
    scene_->removeCollider(state);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    // Only marks the state; the work waits until the scene processes its dirty shapes.
    if (collider.state_) scene_->markDirty(*collider.state_);
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.state_) return;
    body.physics_ = this;
    body.state_ = &scene_->addBody(body);
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    // A second removal finds no state and does nothing.
    if (!body.state_) return;
    detail::BodyState& state = *body.state_;
    scene_->removeBody(state); // copies the velocities back while the state still exists
    // Must follow removeBody, the opposite order to removeCollider.
    body.state_ = nullptr;
    body.physics_ = nullptr;
}

void PhysicsWorld::bodyTypeChanged(Rigidbody& body) {
    if (body.state_) scene_->bodyTypeChanged(*body.state_);
}

} // namespace engine
