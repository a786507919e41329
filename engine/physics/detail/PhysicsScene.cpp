#include "engine/physics/detail/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGroup.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/geometry/MeshFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

// Relies on the user pointer of an object in this world being its ObjectState, as addBody and
// attachStandalone set it.
ObjectState* stateOf(const btCollisionObject* object) {
    return object ? static_cast<ObjectState*>(object->getUserPointer()) : nullptr;
}

ObjectState* stateOf(const btBroadphaseProxy* proxy) {
    return stateOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

namespace {

// A monster's limb swings its colliders by more than a quarter unit within a few steps; with a unit
// of room, about one refit in fifty reinserts a leaf (one in ten with a quarter).
constexpr btScalar kStaticBoundsRoom = 1.0f;

// Every pair the broadphase finds goes through the scene's rules (layers, static-static, same body).
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsScene& scene) : scene(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        // The layer rule from the proxies alone (their group and mask are the objects' layers and what
        // they collide with): most pairs a wall of chunks finds are its own, and end here.
        if ((proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) return false;
        const ObjectState* a = stateOf(proxy0);
        const ObjectState* b = stateOf(proxy1);
        return a && b && scene.shouldPair(*a, *b);
    }
    const PhysicsScene& scene;
};

// A compound's children meet the other side one by one: each must collide by its own layer.
bool childLayersCollide(const btCollisionShape* a, const btCollisionShape* b) {
    // A shape without a ColliderState, such as a compound itself, does not block the pair; its
    // children are judged when their turn comes.
    const auto* first = static_cast<const ColliderState*>(a->getUserPointer());
    const auto* second = static_cast<const ColliderState*>(b->getUserPointer());
    return !first || !second || PhysicsScene::layersCollide(*first, *second);
}

// Pairs start out found once per step, tree against tree (see chooseBroadphaseSearch).
std::unique_ptr<btDbvtBroadphase> makeBroadphase() {
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->m_deferedcollide = true;
    return broadphase;
}

// The pairs one refitted leaf makes with the moving set, as the broadphase's own search per move does.
struct PairsOfLeaf final : btDbvt::ICollide {
    PairsOfLeaf(btOverlappingPairCache& pairs, btDbvtProxy& proxy) : pairs(pairs), proxy(proxy) {}
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other != &proxy) pairs.addOverlappingPair(&proxy, other);
    }
    btOverlappingPairCache& pairs;
    btDbvtProxy& proxy;
};

template <class T> void eraseValue(std::vector<T*>& list, T* value) { std::erase(list, value); }

// Removes in constant time by moving the last entry into the gap and correcting its slot. The item
// is destroyed here, so callers must not use it afterwards.
template <class T> void swapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
    const std::size_t slot = item.slot;
    if (slot + 1 != list.size()) {
        std::swap(list[slot], list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

} // namespace

// A single collider is used without a compound, so whatever child index Bullet reports then means
// that one. Otherwise an index out of range gives null.
ColliderState* ObjectState::colliderAt(int childIndex) const {
    if (colliders.size() == 1) return colliders.front();
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= colliders.size()) return nullptr;
    return colliders[static_cast<std::size_t>(childIndex)];
}

// Keeps `sole` and `soleId` in step with the list: both are empty, null and 0, for no collider or
// for several. Assigning `colliders` directly would leave them stale.
void ObjectState::setColliders(std::vector<ColliderState*> list) {
    colliders = std::move(list);
    sole = colliders.size() == 1 ? colliders.front() : nullptr;
    soleId = sole ? sole->id : 0;
}

bool BodyState::kinematic() const { return rigidbody->isKinematic(); }
bool BodyState::interpolated() const { return rigidbody->interpolation() == RigidbodyInterpolation::Interpolate; }

PhysicsScene::PhysicsScene()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(makeBroadphase()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                         configuration_.get())),
      filter_(std::make_unique<PairFilter>(*this)), emptyShape_(std::make_unique<btEmptyShape>()) {
    closedFormTriggers_.install(*configuration_, *dispatcher_);
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Set before the first object is added, so that no pair is formed without the scene's rules.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are moved by hand (with their bounds updated then); only active ones each step.
    world_->setForceUpdateAllAabbs(false);
    // These callbacks are global to Bullet and shared by all its worlds in the process, which
    // works because the function looks at nothing but the two shapes.
    gCompoundChildShapePairCallback = &childLayersCollide;
    gCompoundCompoundChildShapePairCallback = &childLayersCollide;
    refreshLayerMatrix();
}

PhysicsScene::~PhysicsScene() {
    for (auto& state : colliders_) {
        takeOutOfWorld(state->own);
        delete state->own.object;
        state->collider->state_ = nullptr;
        state->collider->physics_ = nullptr;
    }
    for (auto& group : groups_) {
        takeOutOfWorld(group->own);
        delete group->own.object;
    }
    for (auto& body : bodies_) {
        takeOutOfWorld(body->own);
        delete body->rigid;
        body->rigidbody->state_ = nullptr;
        body->rigidbody->physics_ = nullptr;
    }
}

glm::vec3 PhysicsScene::gravity() const { return fromBullet(world_->getGravity()); }

void PhysicsScene::setGravity(const glm::vec3& gravity) {
    // Bodies without gravity keep their own (zero) setting: Bullet skips them.
    world_->setGravity(toBullet(gravity));
}

void PhysicsScene::refreshLayerMatrix() {
    const std::uint64_t seen = Layers::changeCount();
    if (seen == layersSeen_) return;
    layersSeen_ = seen;
    for (int layer = 0; layer < Layers::kCount; ++layer)
        collisionMasks_[static_cast<std::size_t>(layer)] = Layers::collisionMask(layer);
    for (auto& state : colliders_) {
        takeLayer(*state, state->layer);
        if (state->standalone) refilter(state->own);
    }
    for (auto& body : bodies_) {
        gatherLayers(*body);
        refilter(body->own);
    }
    for (auto& group : groups_) gatherGroupLayers(*group);
}

// Updates the state and its watch entry, and the object's own masks if it stands alone. It does
// not touch pairs that already exist; that takes a refilter. Masking the index keeps it in range
// as long as kCount is a power of two.
void PhysicsScene::takeLayer(ColliderState& state, int layer) {
    state.layer = layer;
    watches_[state.slot].layer = layer;
    state.collidesWith = collisionMasks_[static_cast<std::size_t>(layer & (Layers::kCount - 1))];
    if (!state.standalone) return;
    state.own.layers = Layers::bit(layer);
    state.own.collidesWith = state.collidesWith;
}

// The union lets a body pair as soon as one of its solids could collide; childLayersCollide then
// sorts out the single children. Triggers are left out because they have their own objects.
void PhysicsScene::gatherLayers(BodyState& body) {
    body.own.layers = body.own.collidesWith = 0;
    for (const ColliderState* solid : body.solids) {
        body.own.layers |= Layers::bit(solid->layer);
        body.own.collidesWith |= solid->collidesWith;
    }
}

// The cheap exclusions come first. Only a's mask is held against b's layers, which relies on the
// layer matrix being symmetric. A trigger pairs with kinematic objects too, but two objects
// without bodies never pair, trigger or not.
bool PhysicsScene::shouldPair(const ObjectState& a, const ObjectState& b) const {
    if (a.colliders.empty() || b.colliders.empty()) return false;
    if (!a.body && !b.body) return false; // static with static never
    if (a.body && a.body == b.body) return false;
    if ((a.collidesWith & b.layers) == 0) return false;
    if (a.trigger || b.trigger) return true;
    // Solid pairs matter only when something can be pushed.
    const bool dynamicA = a.isBodyObject && !a.body->kinematic();
    const bool dynamicB = b.isBodyObject && !b.body->kinematic();
    return dynamicA || dynamicB;
}

float PhysicsScene::dampingFor(float drag) const {
    // Bullet scales velocity by (1 - d)^dt per step; we want 1 - drag * dt per step.
    if (drag <= 0) return 0;
    // With drag 2 and a step of 0.02 s, 0.96 of the velocity is kept per step. The result is 1 -
    // 0.96^50, about 0.87, and Bullet's (1 - 0.87)^0.02 gives 0.96 back. The value holds for this
    // step length only.
    const float kept = 1.0f - drag * stepSeconds_;
    // Drag 60 at 0.02 s would keep -0.2, and a negative base with a fractional power has no real
    // result, so the body is stopped fully.
    if (kept <= 0) return 1;
    return 1.0f - std::pow(kept, 1.0f / stepSeconds_);
}

// ---- Registration ------------------------------------------------------------------------------

ColliderState& PhysicsScene::addCollider(Collider& collider) {
    auto state = std::make_unique<ColliderState>();
    state->collider = &collider;
    state->object = &collider.gameObject();
    state->id = collider.colliderId();
    state->isMesh = dynamic_cast<MeshCollider*>(&collider) != nullptr;
    // The id has to be set before this, since setColliders copies it into soleId.
    state->own.setColliders({state.get()});
    state->slot = colliders_.size();
    ColliderState& added = *state;
    colliders_.push_back(std::move(state));
    // watches_ runs parallel to colliders_: the entry must land at the same slot.
    watches_.push_back({&collider.transform(), &collider.gameObject(), ~0ull, -1, true, added.isMesh});
    // Nothing is built yet; the state has no shape until processDirty has handled it.
    markDirty(added);
    return added;
}

// Clears every place that could still point to the state before it is freed: the tracker, the
// dirty list, and the world or body it is attached to.
void PhysicsScene::removeCollider(ColliderState& state) {
    tracker_.forget(state.id);
    if (state.dirty) eraseValue(dirty_, &state);
    detach(state);
    delete state.own.object;
    state.own.object = nullptr;
    // Both lists get the same swap, so that a slot keeps naming the same collider in each.
    const std::size_t slot = state.slot;
    if (slot + 1 != colliders_.size()) {
        std::swap(colliders_[slot], colliders_.back());
        std::swap(watches_[slot], watches_.back());
        colliders_[slot]->slot = slot;
    }
    colliders_.pop_back(); // (the state goes with it)
    watches_.pop_back();
    processDirty(); // a body that lost a solid must drop its shape before anything steps
}

// The flag keeps a collider from being queued twice, however many changes arrive before the next
// processDirty.
void PhysicsScene::markDirty(ColliderState& state) {
    if (state.dirty) return;
    state.dirty = true;
    dirty_.push_back(&state);
}

void PhysicsScene::markShapeDirty(BodyState& body) {
    // A body being removed must not be queued again when its solids detach from it.
    if (body.shapeDirty || body.removing) return;
    body.shapeDirty = true;
    takeOutOfWorld(body.own); // its shape is about to change under it
    dirtyBodies_.push_back(&body);
}

BodyState& PhysicsScene::addBody(Rigidbody& rigidbody) {
    auto state = std::make_unique<BodyState>();
    BodyState& body = *state;
    body.rigidbody = &rigidbody;
    body.transform = &rigidbody.transform();
    // There is no motion state, so poses are read from and written to the body's world transform
    // directly. The shared empty shape stands in until the first rebuild.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass(), nullptr, emptyShape_.get());
    body.rigid = new btRigidBody(info);
    body.own.object = body.rigid;
    body.own.body = &body;
    body.own.isBodyObject = true;
    body.rigid->setUserPointer(&body.own);
    body.slot = bodies_.size();
    bodies_.push_back(std::move(state));
    // Must be registered before processDirty below, because resolveBody finds bodies through this
    // map.
    bodyByObject_[&rigidbody.gameObject()] = &body;

    // Marked here as well as through its colliders, so that a body without any is still set up and
    // put in the world.
    markShapeDirty(body);
    // Colliders below now move with this body (unless a nearer body holds them).
    for (Collider* collider : rigidbody.gameObject().getComponentsInChildren<Collider>())
        if (collider->state_) markDirty(*collider->state_);
    processDirty();
    // Comes after processDirty, which has set the linear and angular factors by then. Multiplying
    // by them drops the speed along frozen axes.
    body.rigid->setLinearVelocity(toBullet(rigidbody.velocity_) * body.rigid->getLinearFactor());
    body.rigid->setAngularVelocity(toBullet(rigidbody.angularVelocity_) * body.rigid->getAngularFactor());
    return body;
}

// Saves the velocities in the component, where addBody picks them up again, then gives the
// colliders a new home before the body is freed.
void PhysicsScene::removeBody(BodyState& body) {
    Rigidbody& rigidbody = *body.rigidbody;
    rigidbody.velocity_ = fromBullet(body.rigid->getLinearVelocity());
    rigidbody.angularVelocity_ = fromBullet(body.rigid->getAngularVelocity());
    body.removing = true;
    // Erased before the colliders are rebuilt, or resolveBody would find this body again. The
    // comparison spares the entry if another body has since been registered for the object.
    if (auto found = bodyByObject_.find(&rigidbody.gameObject()); found != bodyByObject_.end() && found->second == &body)
        bodyByObject_.erase(found);
    takeOutOfWorld(body.own);
    for (ColliderState* state : body.solids) markDirty(*state);
    for (ColliderState* state : body.triggers) markDirty(*state);
    // The body must still be alive here, since detach edits the solids and triggers lists of the
    // old body.
    processDirty();
    eraseValue(dirtyBodies_, &body);
    delete body.rigid;
    swapRemove(bodies_, body);
}

void PhysicsScene::bodyTypeChanged(BodyState& body) {
    // A dynamic body needs convex shapes and different pairs: rebuild its solids and re-add it.
    for (ColliderState* state : body.solids) markDirty(*state);
    for (ColliderState* state : body.triggers) state->own.object->forceActivationState(DISABLE_DEACTIVATION);
    // Needed even if no solid was marked: the rebuild is also what applies the new mass, flags and
    // gravity.
    markShapeDirty(body);
    processDirty();
}

// ---- Building ----------------------------------------------------------------------------------

void PhysicsScene::processDirty() {
    // Colliders go first because attaching and detaching them marks bodies. A body with five
    // changed solids is thus rebuilt once, not five times.
    if (dirty_.empty() && dirtyBodies_.empty()) return;
    while (!dirty_.empty()) {
        // The list is moved out before the loop, so colliders marked during a rebuild go into a
        // new batch rather than into the vector being walked.
        const std::vector<ColliderState*> batch = std::move(dirty_);
        dirty_.clear();
        for (ColliderState* state : batch) {
            if (!state->dirty) continue;
            state->dirty = false;
            rebuildCollider(*state);
        }
    }
    const std::vector<BodyState*> bodies = std::move(dirtyBodies_);
    dirtyBodies_.clear();
    for (BodyState* body : bodies)
        if (body->shapeDirty && !body->removing) rebuildBodyShape(*body);
}

// Starts at the collider's own object and climbs, so the nearest body wins. Null means that the
// collider stands alone.
BodyState* PhysicsScene::resolveBody(const Collider& collider) const {
    for (const Transform* at = &collider.transform(); at; at = at->parent()) {
        const auto found = bodyByObject_.find(&at->gameObject());
        if (found != bodyByObject_.end()) return found->second;
    }
    return nullptr;
}

void PhysicsScene::detach(ColliderState& state) {
    if (state.group) {
        leaveGroup(state);
    } else if (state.standalone) {
        takeOutOfWorld(state.own);
        if (state.body) eraseValue(state.body->triggers, &state);
        state.standalone = false;
    } else if (state.body) {
        eraseValue(state.body->solids, &state);
        markShapeDirty(*state.body);
    }
    state.body = nullptr;
}

void PhysicsScene::rebuildCollider(ColliderState& state) {
    detach(state);
    Collider& collider = *state.collider;
    const Transform& transform = collider.transform();
    BodyState* body = resolveBody(collider);
    state.body = body;
    tracker_.receiversChanged(state);
    state.seenParent = transform.parent();
    markSeen(state);

    const ColliderGeometry geometry = collider.geometry();
    const bool solid = !collider.isTrigger();
    const bool dynamicSolid = body && solid && !body->kinematic();
    if (dynamicSolid && geometry.kind == ColliderGeometry::Kind::TriangleMesh)
        log::warn("Non-convex MeshCollider on '{}' moves with a dynamic body: using its convex hull",
                  collider.gameObject().name());
    state.builtScale = transform.lossyScale();
    // Only a dynamic body's solids take part in contacts every step and are worth a reduced hull; a
    // static collider or a trigger is rebuilt whenever its mesh is edited (a voxel piece on every hit)
    // and meets little, so it keeps its points.
    state.shape = CollisionShape::build(geometry, state.builtScale, !dynamicSolid, dynamicSolid);
    state.shape->shape()->setUserPointer(&state); // how a compound's child finds its layer
    takeLayer(state, collider.gameObject().layer());
    if (state.isMesh) rememberMeshSource(state, geometry);

    if (body && solid)
        attachSolid(state, *body);
    else if (const Transform* anchor = groupAnchor(state))
        attachGrouped(state, groupAt(*anchor));
    else
        attachStandalone(state);
    // A group's members are watched by the group: their world poses follow its one.
    watches_[state.slot].skip = state.group || (!state.standalone && state.onBodyObject);
}

void PhysicsScene::markSeen(const ColliderState& state) {
    Watch& watch = watches_[state.slot];
    watch.seen = watch.transform->changeCount();
}

// Keeps the mesh, its version and the filter's change count as they were at the build, so a later
// edit can be told apart. Without a mesh or a filter the counts are 0.
void PhysicsScene::rememberMeshSource(ColliderState& state, const ColliderGeometry& geometry) {
    state.builtMesh = geometry.mesh;
    state.builtMeshVersion = geometry.mesh ? geometry.mesh->version() : 0;
    MeshFilter* filter = state.collider->gameObject().getComponent<MeshFilter>();
    state.meshFilter.reset(filter);
    state.meshFilterChange = filter ? filter->changeCount() : 0;
}

// Moves from the collider's origin to the shape's own. An unrotated collider at (5, 0, 0) with
// offset (0, 1, 0) gives (5, 1, 0). Scale is left out because the shape already contains it.
Pose PhysicsScene::standalonePose(const ColliderState& state) const {
    return worldPose(state.collider->transform()) * Pose{state.shape->offset(), glm::quat(1, 0, 0, 0)};
}

// Gives the shape's pose as seen from the body. With the body at (10, 0, 0), the collider at (12,
// 0, 0), no rotation and offset (0, 1, 0), the result is (2, 1, 0). onBodyObject must be up to
// date before the call.
Pose PhysicsScene::solidLocalPose(const ColliderState& state, const BodyState& body) const {
    const Pose offset{state.shape->offset(), glm::quat(1, 0, 0, 0)};
    if (state.onBodyObject) return offset;
    return worldPose(body.rigidbody->transform()).inverse() * worldPose(state.collider->transform()) * offset;
}

void PhysicsScene::attachStandalone(ColliderState& state) {
    ObjectState& own = state.own;
    Collider& collider = *state.collider;
    // The object is made once and reused by later rebuilds, so the settings below must overwrite
    // whatever an earlier build left.
    if (!own.object) {
        own.object = new btCollisionObject();
        own.object->setUserPointer(&own);
    }
    own.object->setCollisionShape(state.shape->shape());
    own.body = state.body;
    own.setColliders({&state});
    own.trigger = collider.isTrigger();
    own.isBodyObject = false;
    // Cleared before putInWorld, which queues a body's trigger for a sweep start only while this
    // is false.
    own.hasSweepStart = false;

    int flags = own.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A body's trigger is moved by hand every step like a kinematic object; a lone collider is static.
    flags |= state.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (own.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    own.object->setCollisionFlags(flags);
    // A lone collider sleeps, so Bullet can skip it against resting bodies; a body's trigger must
    // stay awake to be tested as it is carried along.
    own.object->forceActivationState(state.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    own.object->setFriction(collider.friction());
    own.object->setRestitution(collider.bounciness());
    own.object->setWorldTransform(toBullet(standalonePose(state)));

    state.standalone = true;
    // Repeated because the call in rebuildCollider came while `standalone` was still false and so
    // left the object's own masks alone.
    takeLayer(state, state.layer);
    if (state.body) state.body->triggers.push_back(&state);
    putInWorld(own);
}

const Transform* PhysicsScene::groupAnchor(const ColliderState& state) const {
    if (state.body || !state.collider->isTrigger()) return nullptr;
    const int type = state.shape->shape()->getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) return nullptr; // closed-form pairs
    const Transform* parent = state.collider->transform().parent();
    if (!parent) return nullptr;
    const ColliderGroup* group = parent->gameObject().getComponent<ColliderGroup>();
    return group && group->isActiveAndEnabled() ? parent : nullptr;
}

GroupState& PhysicsScene::groupAt(const Transform& anchor) {
    for (auto& group : groups_)
        if (group->anchor == &anchor) return *group;
    auto made = std::make_unique<GroupState>();
    GroupState& group = *made;
    group.anchor = &anchor;
    group.compound = std::make_unique<btCompoundShape>(true);
    group.own.object = new btCollisionObject();
    group.own.object->setUserPointer(&group.own);
    group.own.object->setCollisionShape(group.compound.get());
    group.own.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    group.own.object->forceActivationState(ISLAND_SLEEPING);
    group.own.trigger = true;
    group.own.compound = true;
    group.builtScale = anchor.lossyScale();
    group.seenChange = anchor.changeCount();
    group.own.object->setWorldTransform(toBullet(worldPose(anchor)));
    groups_.push_back(std::move(made));
    return group;
}

void PhysicsScene::attachGrouped(ColliderState& state, GroupState& group) {
    state.group = &group;
    state.body = nullptr;
    state.localPose = worldPose(*group.anchor).inverse() * standalonePose(state);
    state.seenLocalChange = state.collider->transform().localChangeCount();
    // Child i is collider i, as in a body's compound.
    group.compound->addChildShape(toBullet(state.localPose), state.shape->shape());
    std::vector<ColliderState*> members = group.own.colliders;
    members.push_back(&state);
    group.own.setColliders(std::move(members));
    gatherGroupLayers(group);
    if (!group.own.inWorld) putInWorld(group.own);
    else refitStaticBounds(*group.own.object);
}

void PhysicsScene::leaveGroup(ColliderState& state) {
    GroupState& group = *state.group;
    state.group = nullptr;
    std::vector<ColliderState*> members = group.own.colliders;
    const auto at = std::find(members.begin(), members.end(), &state);
    const int index = static_cast<int>(at - members.begin());
    // Bullet fills the gap with the last child: so does the list.
    group.compound->removeChildShapeByIndex(index);
    *at = members.back();
    members.pop_back();
    group.own.setColliders(std::move(members));
    if (group.own.colliders.empty()) {
        takeOutOfWorld(group.own);
        delete group.own.object;
        std::erase_if(groups_, [&](const std::unique_ptr<GroupState>& each) { return each.get() == &group; });
        return;
    }
    group.compound->recalculateLocalAabb();
    gatherGroupLayers(group);
    if (group.own.inWorld) refitStaticBounds(*group.own.object);
}

void PhysicsScene::gatherGroupLayers(GroupState& group) {
    const LayerMask layers = group.own.layers, collidesWith = group.own.collidesWith;
    group.own.layers = group.own.collidesWith = 0;
    for (const ColliderState* member : group.own.colliders) {
        group.own.layers |= Layers::bit(member->layer);
        group.own.collidesWith |= member->collidesWith;
    }
    // The pairs it has were let in by the old layers.
    if (layers != group.own.layers || collidesWith != group.own.collidesWith) refilter(group.own);
}

// Adds the solid to the body's list and leaves the Bullet side to rebuildBodyShape. onBodyObject
// is set first because solidLocalPose reads it.
void PhysicsScene::attachSolid(ColliderState& state, BodyState& body) {
    state.onBodyObject = state.object == &body.rigidbody->gameObject();
    state.localPose = solidLocalPose(state, body);
    body.solids.push_back(&state);
    markShapeDirty(body);
}

void PhysicsScene::rebuildBodyShape(BodyState& body) {
    body.shapeDirty = false;
    Transform& transform = body.rigidbody->transform();
    const Pose objectPose = body.placed ? bulletPose(body.own) * body.offset.inverse() : worldPose(transform);
    takeOutOfWorld(body.own);

    std::sort(body.solids.begin(), body.solids.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = emptyShape_.get();
    body.offset = Pose{};
    body.own.setColliders(body.solids);
    body.own.compound = body.solids.size() > 1;
    if (body.solids.size() == 1) {
        shape = body.solids.front()->shape->shape();
        body.offset = body.solids.front()->localPose;
    } else if (body.solids.size() > 1) {
        compound = std::make_unique<btCompoundShape>(body.solids.size() > 8, static_cast<int>(body.solids.size()));
        // Child i is solid i: contacts name the child, and own.colliders maps it back.
        for (const ColliderState* solid : body.solids) compound->addChildShape(toBullet(solid->localPose), solid->shape->shape());
        shape = compound.get();
    }
    body.rigid->setCollisionShape(shape);
    body.compound = std::move(compound);
    gatherLayers(body);
    applyBodySettings(body);
    setBulletPose(body.own, objectPose * body.offset, true);
    if (!body.placed) body.previous = body.current = body.written = objectPose;
    body.placed = true;
    putInWorld(body.own);
    body.seenChange = transform.changeCount();
}

void PhysicsScene::applyBodySettings(BodyState& body) {
    Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& rigid = *body.rigid;
    const int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rigidbody.isKinematic()) {
        rigid.setMassProps(0, btVector3(0, 0, 0)); // (marks the body static: the flags below undo that)
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet treats zero mass as static, so a dynamic body gets at least a tiny one.
        const float mass = std::max(rigidbody.mass(), 1e-4f);
        // Without colliders there is no shape to measure, so the body keeps the inertia of a solid
        // cube of side 1, mass / 6 on each axis.
        btVector3 inertia(mass / 6, mass / 6, mass / 6);
        if (!body.own.colliders.empty()) rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
        rigid.setCollisionFlags(flags);
        // Left over from a time as a kinematic body; without this the body could never fall
        // asleep.
        if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
        rigid.activate(true);
    }
    rigid.updateInertiaTensor();

    const bool gravityOff = rigidbody.isKinematic() || !rigidbody.useGravity();
    // The flag matters beside the zero gravity: without it Bullet would give the body the world's
    // gravity again when it is added.
    rigid.setFlags(gravityOff ? (rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY) : (rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
    // Comes after setMassProps because Bullet turns the acceleration into a force using the
    // current mass.
    rigid.setGravity(gravityOff ? btVector3(0, 0, 0) : world_->getGravity());
    rigid.setDamping(dampingFor(rigidbody.drag()), dampingFor(rigidbody.angularDrag()));

    // Gives 0 for a frozen axis and 1 for a free one; Bullet multiplies by these factors.
    const auto frozen = [&](RigidbodyConstraints flag) { return hasConstraint(rigidbody.constraints(), flag) ? 0.0f : 1.0f; };
    rigid.setLinearFactor(btVector3(frozen(RigidbodyConstraints::FreezePositionX), frozen(RigidbodyConstraints::FreezePositionY),
                                    frozen(RigidbodyConstraints::FreezePositionZ)));
    rigid.setAngularFactor(btVector3(frozen(RigidbodyConstraints::FreezeRotationX), frozen(RigidbodyConstraints::FreezeRotationY),
                                     frozen(RigidbodyConstraints::FreezeRotationZ)));

    float reach = 0;
    for (const ColliderState* solid : body.solids) reach = reach == 0 ? solid->shape->minHalfExtent() : std::min(reach, solid->shape->minHalfExtent());
    const bool continuous = rigidbody.continuousCollision() && reach > 0;
    // With a reach of 0.1, a step longer than 0.1 is swept with a sphere of radius 0.08. A
    // threshold of 0 turns the sweep off.
    rigid.setCcdMotionThreshold(continuous ? reach : 0);
    rigid.setCcdSweptSphereRadius(continuous ? reach * 0.8f : 0);
    if (!body.solids.empty()) {
        rigid.setFriction(body.solids.front()->collider->friction());
        rigid.setRestitution(body.solids.front()->collider->bounciness());
    }
}

// Does nothing for an object that is already out, so callers need not check. The object leaves the
// sweep start list under the same condition that put it there.
void PhysicsScene::takeOutOfWorld(ObjectState& object) {
    if (!object.inWorld) return;
    if (object.body && !object.hasSweepStart) std::erase(awaitingSweepStart_, &object);
    if (object.isBodyObject)
        world_->removeRigidBody(static_cast<btRigidBody*>(object.object));
    else
        world_->removeCollisionObject(object.object);
    object.inWorld = false;
}

void PhysicsScene::putInWorld(ObjectState& object) {
    if (object.inWorld || !object.object) return;
    // The pair filter reads the layer rule off these first (refilter() keeps them current).
    const int group = static_cast<int>(object.layers), mask = static_cast<int>(object.collidesWith);
    if (object.isBodyObject)
        world_->addRigidBody(static_cast<btRigidBody*>(object.object), group, mask);
    else
        world_->addCollisionObject(object.object, group, mask);
    object.inWorld = true;
    world_->updateSingleAabb(object.object);
    if (object.body && !object.hasSweepStart) awaitingSweepStart_.push_back(&object);
}

// Bullet keeps pairs it has already accepted, so taking the object out and putting it back is what
// makes the filter judge them anew.
void PhysicsScene::refilter(ObjectState& object) {
    if (!object.inWorld) return;
    takeOutOfWorld(object);
    putInWorld(object);
}

Pose PhysicsScene::bulletPose(const ObjectState& object) const { return fromBullet(object.object->getWorldTransform()); }

// A static collider that rides on an animated parent moves every step (a monster's limb carries hundreds).
// Bullet would move its bounds into the tree of moving proxies, which is collided against itself every
// step, and keep them there; static ones never pair with each other, so its bounds are refitted in the
// tree they are in. The fixed tree is still collided against the moving one every step, so what moves
// meets it there; only a resting body that a static collider is moved onto is not paired until it moves.
void PhysicsScene::refitStaticBounds(btCollisionObject& object) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy) return;
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    // As Bullet's own update: room for contacts about to begin.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
    const bool fixed = proxy->stage == btDbvtBroadphase::STAGECOUNT;
    // The tree keeps the bounds with room to spare, so a slow swing rarely has to reinsert them.
    const bool leafMoved =
        broadphase_->m_sets[fixed ? btDbvtBroadphase::FIXED_SET : btDbvtBroadphase::DYNAMIC_SET].update(proxy->leaf, bounds, kStaticBoundsRoom);
    proxy->m_aabbMin = low;
    proxy->m_aabbMax = high;
    // Pairs it has left are dropped; as in Bullet's own update, only once its leaf moved.
    if (!leafMoved) return;
    broadphase_->m_needcleanup = true;
    // Searching per move, nothing else would look for what it moved onto.
    if (!broadphase_->m_deferedcollide) {
        PairsOfLeaf pairs(*broadphase_->m_paircache, *proxy);
        broadphase_->m_sets[btDbvtBroadphase::DYNAMIC_SET].collideTV(broadphase_->m_sets[btDbvtBroadphase::DYNAMIC_SET].m_root,
                                                                     proxy->leaf->volume, pairs);
    }
}

// Tree against tree finds every pair of the moving set in one pass, which pays when much of it moves
// (a collapse's falling pieces); a search per moved leaf pays when few of many move (a standing wall of
// a body's triggers, kept in the moving set). The broadphase's count of leaves it moved (halved each
// step) tells which this step is likely to be. Both find the same pairs.
void PhysicsScene::chooseBroadphaseSearch() {
    const int movingLeaves = broadphase_->m_sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves;
    broadphase_->m_deferedcollide = broadphase_->m_updates_done * 2 > static_cast<unsigned>(movingLeaves);
}

void PhysicsScene::setBulletPose(ObjectState& object, const Pose& pose, bool teleport) {
    // Written in place: a transform built aside and copied over stalls on reading back what was just
    // stored a float at a time, and this runs for every collider a limb carries, every step.
    btTransform& placed = object.object->getWorldTransform();
    placed.setRotation(toBullet(pose.rotation));
    placed.setOrigin(toBullet(pose.position));
    // A teleport must not read as motion (kinematic velocity, continuous collision).
    if (teleport) object.object->setInterpolationWorldTransform(placed);
    if (object.inWorld && !object.body) refitStaticBounds(*object.object);
    else if (object.inWorld && !(aabbsFollowStep_ && object.object->isActive())) world_->updateSingleAabb(object.object);
    object.moved = true;
    if (object.body) object.body->moved = true;
}

// One axis differing by more than 0.000001 is enough. The tolerance keeps rounding in the world
// scale from causing a rebuild.
bool PhysicsScene::scaleChanged(const ColliderState& state) const {
    const glm::vec3 scale = state.collider->transform().lossyScale();
    return glm::any(glm::greaterThan(glm::abs(scale - state.builtScale), glm::vec3(1e-6f)));
}

} // namespace engine::detail
