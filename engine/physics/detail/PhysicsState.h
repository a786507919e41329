#pragma once
// What the physics world keeps per collider and per body. Bullet's types are only declared here.
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/physics/detail/CollisionShape.h"
#include "engine/physics/detail/Pose.h"

#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseProxy;
class btCollisionObject;
class btRigidBody;
class btCompoundShape;

namespace engine {
class Collider;
class GameObject;
class MeshFilter;
class Rigidbody;
class Transform;
} // namespace engine

namespace engine::detail {

struct BodyState;
struct ColliderState;
struct GroupState;

// One object in the Bullet world: a static or trigger collider on its own, or a body carrying its
// solid colliders. Bullet's user pointer on the object leads back here.
struct ObjectState {
    btCollisionObject* object = nullptr;
    BodyState* body = nullptr;            // what it moves with; null for static colliders
    std::vector<ColliderState*> colliders; // by compound child index; one entry when not compound
    ColliderState* sole = nullptr;          // the one collider when not compound, and its id (kept
    std::uint64_t soleId = 0;               // here: the contact scan reads them for every pair)
    // Its colliders' layers and the layers they collide with (one each unless compound).
    LayerMask layers = 0;
    LayerMask collidesWith = 0;
    bool trigger = false;
    bool isBodyObject = false; // the body's own rigid body (not one of its triggers)
    bool compound = false;     // its colliders sit at their localPose on it (a body's compound, a group)
    bool inWorld = false;
    bool moved = false; // since its sweep last started
    // Where the next sweep starts: the pose at the end of the last step, or where a teleport put it.
    bool hasSweepStart = false;
    Pose sweepStart;

    ColliderState* colliderAt(int childIndex) const;
    void setColliders(std::vector<ColliderState*> list);
};

struct ColliderState {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    BodyState* body = nullptr;   // attached body, null when static
    std::unique_ptr<CollisionShape> shape;
    glm::vec3 builtScale{1.0f};
    Pose localPose;              // shape pose relative to its body's object (attached solids)
    const GameObject* object = nullptr; // the collider's object (for its live layer)
    int layer = 0;                      // that layer as last seen, and what it collides with
    LayerMask collidesWith = 0;
    const Transform* seenParent = nullptr;
    bool dirty = false;
    bool standalone = false;     // carried by `own` (static collider or a body's trigger)
    bool onBodyObject = false;   // on the same object as its body
    GroupState* group = nullptr; // a child of the group's compound (at localPose) instead of `own`
    std::uint64_t seenLocalChange = 0; // its transform's localChangeCount as the group placed it
    ObjectState own;
    std::size_t slot = 0;        // index in the scene's list of colliders
    // The contact hooks a component of its receivers may hear (ContactHook bits), as last asked.
    std::uint8_t hears = 0;
    std::uint64_t hearsCheckedAt = 0;

    // Mesh colliders: what the shape was built from, to notice edits.
    bool isMesh = false;
    Ref<MeshFilter> meshFilter;
    std::uint64_t meshFilterChange = 0;
    std::shared_ptr<const Mesh> builtMesh;
    std::uint64_t builtMeshVersion = 0;
};

struct BodyState {
    Rigidbody* rigidbody = nullptr;
    const Transform* transform = nullptr; // the body's object's
    btRigidBody* rigid = nullptr;
    ObjectState own;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderState*> solids;
    std::vector<ColliderState*> triggers;
    Pose offset; // Bullet's pose = object pose * offset (the single solid's placement)
    bool shapeDirty = false;
    bool placed = false;   // has been put where its transform is
    bool removing = false; // on its way out: never rebuilt again
    bool moved = false;    // it or one of its triggers, since their sweeps last started
    bool settled = false;  // asleep, with its drawn pose on the resting one
    std::uint64_t seenChange = ~0ull;
    std::size_t slot = 0;

    // Interpolation: object poses after the last two steps, and what was last written to the transform.
    Pose previous, current, written;
    // Collision records use the velocity before the step.
    glm::vec3 velocityBeforeStep{0.0f};

    bool moveToPosition = false, moveToRotation = false;
    glm::vec3 targetPosition{0.0f};
    glm::quat targetRotation{1, 0, 0, 0};

    bool kinematic() const;
    bool interpolated() const;
};

// The static triggers on the children of a ColliderGroup's object: children of one static compound
// placed at that object's pose, so a moving limb costs one placement a step however many it carries.
struct GroupState {
    const Transform* anchor = nullptr;
    ObjectState own; // colliders by compound child index
    std::unique_ptr<btCompoundShape> compound;
    glm::vec3 builtScale{1.0f}; // the anchor's, which the children's shapes were built at
    std::uint64_t seenChange = ~0ull;
};

// The state a Bullet object (or its broadphase proxy) belongs to; null for objects that are not ours.
ObjectState* stateOf(const btCollisionObject* object);
ObjectState* stateOf(const btBroadphaseProxy* proxy);

} // namespace engine::detail
