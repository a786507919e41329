#pragma once
// The Bullet world behind PhysicsWorld: registration of colliders and bodies, transform sync,
// stepping, write-back, interpolation and queries. Bullet's types are only declared here.
#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/ClosedFormTriggers.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PhysicsState.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class btBroadphaseInterface;
struct btDbvtBroadphase;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionShape;
class btConstraintSolver;
class btConvexShape;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btTransform;
struct btOverlapFilterCallback;

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
} // namespace engine

namespace engine::detail {

class PhysicsScene final : private ContactReader {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // Registration.
    ColliderState& addCollider(Collider& collider);
    void removeCollider(ColliderState& state);
    void markDirty(ColliderState& state);
    BodyState& addBody(Rigidbody& rigidbody);
    void removeBody(BodyState& state);
    void bodyTypeChanged(BodyState& state);
    // Mass, drag, gravity, constraints and the like, from the component to Bullet.
    void applyBodySettings(BodyState& state);
    // Puts a body's object at a pose at once (no motion in between).
    void teleport(BodyState& body, const Pose& objectPose);
    Pose bodyPose(const BodyState& body) const;
    // Builds what changed since the last call (new colliders, edited shapes, re-homed colliders).
    void processDirty();

    // One fixed step; `alpha` places the drawn pose of interpolated bodies between the last two steps.
    // `componentAttachCount` is the world's (see World::componentAttachCount).
    void step(float stepSeconds, float alpha, std::uint64_t componentAttachCount);
    void syncTransforms();
    void writeInterpolation(float alpha);
    float interpolationAlpha() const { return alpha_; }

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);
    // A transform edit that moves a body or its trigger farther than this from where its sweep starts
    // is a teleport: the sweep restarts at the new pose.
    float teleportDistance() const { return teleportDistance_; }
    void setTeleportDistance(float distance) { teleportDistance_ = distance; }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t groupCount() const { return groups_.size(); }

    // Queries (the caller syncs first).
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit& hit) const;
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       LayerMask mask) const;
    struct QueryShape {
        enum class Kind { Box, Sphere } kind;
        glm::vec3 center{0.0f};
        glm::vec3 halfExtents{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        float radius = 0;
    };
    // Colliders overlapping the shape; stops at the first when `firstOnly`.
    std::vector<Collider*> overlap(const QueryShape& query, LayerMask mask, bool firstOnly) const;
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    LayerMask mask, RaycastHit& hit) const;

    // Pair rules shared by the broadphase filter and the sweeps (per object), and the layer rule per
    // collider (a compound's children each keep their own layer).
    bool shouldPair(const ObjectState& a, const ObjectState& b) const;
    static bool layersCollide(const ColliderState& a, const ColliderState& b) {
        return (a.collidesWith & Layers::bit(b.layer)) != 0;
    }
    float dampingFor(float drag) const;

    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

private:
    float castLength(const glm::vec3& origin, float maxDistance, float radius) const;

    // Attachment and building.
    BodyState* resolveBody(const Collider& collider) const;
    void rebuildCollider(ColliderState& state);
    void detach(ColliderState& state);
    void attachStandalone(ColliderState& state);
    // Groups: a static trigger on a child of an enabled ColliderGroup's object rides in its compound.
    const Transform* groupAnchor(const ColliderState& state) const;
    GroupState& groupAt(const Transform& anchor);
    void attachGrouped(ColliderState& state, GroupState& group);
    void leaveGroup(ColliderState& state);
    void gatherGroupLayers(GroupState& group);
    void syncGroup(GroupState& group);
    void attachSolid(ColliderState& state, BodyState& body);
    void rebuildBodyShape(BodyState& body);
    void markShapeDirty(BodyState& body);
    void applyUserEdit(BodyState& body, const Pose& shown);
    void writeShownPose(BodyState& body, float alpha);
    void reportPair(ContactTracker::Side a, ContactTracker::Side b, const btPersistentManifold& manifold,
                    std::uint8_t points, bool trigger);
    void read(const ContactSource& source, const ColliderState& a, const ColliderState& b,
              std::vector<ContactPoint>& points, glm::vec3& impulseOnA, glm::vec3& relativeVelocityOfA) const override;
    void rememberMeshSource(ColliderState& state, const ColliderGeometry& geometry);
    void takeOutOfWorld(ObjectState& object);
    void putInWorld(ObjectState& object);
    void refilter(ObjectState& object);
    void takeLayer(ColliderState& state, int layer);
    void gatherLayers(BodyState& body);
    Pose standalonePose(const ColliderState& state) const;
    Pose solidLocalPose(const ColliderState& state, const BodyState& body) const;

    // Per step.
    void refreshLayerMatrix();
    void pollLayersAndMeshes();
    void colliderMoved(ColliderState& state);
    void bodyMoved(BodyState& body);
    Pose placeStandalone(ColliderState& state); // the pose it placed it at
    bool jumped(const ObjectState& object, const Pose& to) const;
    void restartSweep(ObjectState& object);
    void applyPendingMoves();
    void recordBeforeStep();
    void writeBack(float alpha);
    void sweepMovers();
    void sweep(ObjectState& mover, ColliderState& collider, const Pose& local);
    void rememberStepPoses();
    void gatherContacts();
    glm::vec3 velocityOf(const ObjectState& object) const;
    Pose bulletPose(const ObjectState& object) const;
    void setBulletPose(ObjectState& object, const Pose& pose, bool teleport);
    void refitStaticBounds(btCollisionObject& object);
    void chooseBroadphaseSearch();
    bool scaleChanged(const ColliderState& state) const;

    ClosedFormTriggers closedFormTriggers_; // (outlives the dispatcher that holds its algorithms)
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btCollisionShape> emptyShape_;

    // What the per-step scans read, one entry per collider at the collider's slot: kept apart from
    // the states so the scans touch one transform and one object per collider and nothing else.
    struct Watch {
        const Transform* transform = nullptr;
        const GameObject* object = nullptr;
        std::uint64_t seen = ~0ull;
        int layer = -1;   // as the collider took it last
        bool skip = true; // solids on their body's own object move with the body
        bool mesh = false;
    };
    void markSeen(const ColliderState& state);

    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<Watch> watches_;
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<GroupState>> groups_; // in the order they were made
    std::unordered_map<const GameObject*, BodyState*> bodyByObject_;
    std::vector<ColliderState*> dirty_;
    std::vector<BodyState*> dirtyBodies_;
    std::vector<ObjectState*> awaitingSweepStart_; // in the world, not yet through a step
    std::array<LayerMask, Layers::kCount> collisionMasks_{};
    std::uint64_t layersSeen_ = ~0ull;
    std::uint64_t layerChangesSeen_ = ~0ull; // GameObject::layerChangeCount at the last poll
    std::uint64_t meshChangesSeen_ = ~0ull;  // Mesh::changesAnywhere at the last poll
    float stepSeconds_ = 0.02f;
    float alpha_ = 1.0f;
    float teleportDistance_ = 50.0f;
    bool aabbsFollowStep_ = false; // syncing for a step, which updates the bounds of awake objects
    ContactTracker tracker_;
};

} // namespace engine::detail
