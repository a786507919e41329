#pragma once
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
namespace detail {
class PhysicsScene;
}

// The 3D physics of one World, on Bullet. Each physics step it syncs colliders and kinematic bodies
// moved by their transforms, steps the simulation once, writes dynamic bodies back to their
// transforms, then reports trigger and collision enter / stay / exit calls in collider-id order.
// Engine components install it on first use (PhysicsWorld::of); an app may add it up front.
class PhysicsWorld final : public WorldSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // `world` is the World whose clock drives interpolation (the current one when omitted).
    explicit PhysicsWorld(World* world = nullptr);
    ~PhysicsWorld() override;

    // The world's physics, installed if the world has none yet.
    static PhysicsWorld& of(World& world);

    void physicsStep(float step) override;
    void update(float deltaTime) override;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    // Fast movers are swept from where their last step left them. A transform edit that puts a body
    // (or one of its triggers) farther than this from there is a teleport instead: it touches only
    // what it lands on. Rigidbody::setPosition / setRotation always teleport.
    float teleportDistance() const;
    void setTeleportDistance(float distance);

    // Queries sync moved transforms first unless this is turned off (then call syncTransforms()).
    bool autoSyncTransforms() const { return autoSync_; }
    void setAutoSyncTransforms(bool autoSync) { autoSync_ = autoSync; }
    void syncTransforms();

    // Queries see trigger colliders. Directions need not be unit length.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit);
    // One hit per collider, nearest first.
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       LayerMask mask);
    // Colliders overlapping the box / sphere, in collider-id order.
    std::vector<Collider*> overlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                      LayerMask mask);
    bool checkBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation, LayerMask mask);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, LayerMask mask);
    bool checkSphere(const glm::vec3& center, float radius, LayerMask mask);
    // The first collider a sphere moving along the ray touches (not those it starts inside).
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance, LayerMask mask,
                    RaycastHit& hit);

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    // Component registration (Collider and Rigidbody call these from their enable / disable hooks).
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodyTypeChanged(Rigidbody& body);

    detail::PhysicsScene& scene() { return *scene_; }

private:
    void syncIfAllowed();

    const Clock& clock() const;

    std::unique_ptr<detail::PhysicsScene> scene_;
    World* world_;
    long lastStepFrame_ = -1;
    bool autoSync_ = true;
};

} // namespace engine
