/*
 * Forwards static calls to the PhysicsWorld of the current World and keeps no state of its own.
 * Each call looks the world up again, so it follows a change of World::current(). Queries are
 * brought up to date inside PhysicsWorld before they search.
 */
#include "engine/physics/Physics.h"

namespace engine {

// PhysicsWorld::of installs a PhysicsWorld if the world has none, so even a plain query can create
// one.
PhysicsWorld& Physics::world() { return PhysicsWorld::of(World::current()); }

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask) {
    return world().raycast(origin, direction, maxDistance, mask, hit);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      RaycastHit& hit) {
    return world().raycast(origin, direction, maxDistance, mask, hit);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask) {
    // PhysicsWorld::raycast needs somewhere to write its hit, so a local one is filled and
    // dropped.
    RaycastHit hit;
    return world().raycast(origin, direction, maxDistance, mask, hit);
}

std::vector<RaycastHit> Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            LayerMask mask) {
    return world().raycastAll(origin, direction, maxDistance, mask);
}

std::vector<Collider*> Physics::overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, LayerMask mask) {
    // Negative half extents and a rotation that is not unit length are allowed; PhysicsWorld
    // normalizes both.
    return world().overlapBox(center, halfExtents, rotation, mask);
}

bool Physics::checkBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                       LayerMask mask) {
    return world().checkBox(center, halfExtents, rotation, mask);
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, LayerMask mask) {
    // The sign of the radius does not matter: -2 searches the same sphere as 2.
    return world().overlapSphere(center, radius, mask);
}

bool Physics::checkSphere(const glm::vec3& center, float radius, LayerMask mask) {
    return world().checkSphere(center, radius, mask);
}

bool Physics::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask) {
    return world().sphereCast(origin, radius, direction, maxDistance, mask, hit);
}

glm::vec3 Physics::gravity() { return world().gravity(); }
void Physics::setGravity(const glm::vec3& gravity) { world().setGravity(gravity); }
// Matters most with automatic sync off, when queries no longer call syncTransforms themselves.
void Physics::syncTransforms() { world().syncTransforms(); }
void Physics::setAutoSyncTransforms(bool autoSync) { world().setAutoSyncTransforms(autoSync); }

} // namespace engine
