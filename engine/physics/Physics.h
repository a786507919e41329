/*
 * Declares the static front end to the current world's PhysicsWorld: queries with default
 * arguments, gravity and transform sync.
 */
#pragma once
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine {

// The current world's physics queries, the way game code calls them. Defaults follow the usual
// conventions: rays and checks see every layer but "Ignore Raycast", overlaps see all layers.
struct Physics {
    static constexpr float kInfinity = PhysicsWorld::kInfinity;

    // The hit stands before the distance and mask because a parameter without a default cannot
    // follow defaulted ones.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = Layers::defaultRaycastMask());
    // With hit last nothing can be defaulted, so distance and mask must both be given.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                        RaycastHit& hit);
    // For callers that only need yes or no. A call such as raycast(origin, direction, 5.0f) lands
    // here, since a number cannot bind to RaycastHit&.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = Layers::defaultRaycastMask());
    static std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              LayerMask mask = Layers::defaultRaycastMask());
    // The returned pointers do not own the colliders, so they must not be used once a collider is
    // destroyed.
    static std::vector<Collider*> overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = math::identity(),
                                             LayerMask mask = Layers::kAllLayers);
    // The default mask is narrower than that of overlapBox, so with defaults this can be false
    // where overlapBox still returns colliders.
    static bool checkBox(const glm::vec3& center, const glm::vec3& halfExtents,
                         const glm::quat& rotation = math::identity(), LayerMask mask = Layers::defaultRaycastMask());
    static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                                LayerMask mask = Layers::kAllLayers);
    static bool checkSphere(const glm::vec3& center, float radius, LayerMask mask = Layers::defaultRaycastMask());
    static bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = Layers::defaultRaycastMask());

    static glm::vec3 gravity();
    // Goes to the scene of the world that is current at the time of the call.
    static void setGravity(const glm::vec3& gravity);
    static void syncTransforms();
    // When off, queries still process changed colliders but skip the transform sync.
    static void setAutoSyncTransforms(bool autoSync);

    static PhysicsWorld& world();
};

} // namespace engine
