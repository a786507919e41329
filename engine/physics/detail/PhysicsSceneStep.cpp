// PhysicsScene: the per-step work (sync, step, write-back, contacts, sweeps).
#include "engine/physics/detail/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/MeshFilter.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace engine::detail {
namespace {

// Solid pairs count as touching a little before Bullet's points reach zero, so resting contact does
// not flicker between enter and exit.
constexpr float kContactOffset = 0.01f;

// A mesh collider goes stale in two ways: its filter has changed since the shape was built, or the
// mesh it was built from has a new version. When the filter is gone, the second test alone
// decides, and with no built mesh the answer is false.
bool meshChanged(const ColliderState& state) {
    if (const MeshFilter* filter = state.meshFilter.get(); filter && filter->changeCount() != state.meshFilterChange)
        return true;
    return state.builtMesh && state.builtMesh->version() != state.builtMeshVersion;
}

// Every object a moving shape crosses in one step; only trigger pairs are kept.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    // The callback holds references and no copies, so it has to live no longer than the sweep it
    // is made for.
    SweepCallback(const PhysicsScene& scene, const ObjectState& mover, ColliderState& moving, ContactTracker& tracker)
        : scene(scene), mover(mover), moving(moving), tracker(tracker) {}

    // This replaces Bullet's own group and mask test. It works on whole objects, whose layer masks
    // are unions over their colliders, so a compound may pass here and still have its hit child
    // turned down in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectState* other = stateOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return other && other != &mover && (mover.trigger || other->trigger) && scene.shouldPair(mover, *other) &&
               (moving.collidesWith & other->layers) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        const ObjectState* other = stateOf(result.m_hitCollisionObject);
        // For a compound, Bullet puts the child index in m_triangleIndex. For a lone mesh the same
        // field is a triangle number, so an object with one collider takes child 0 whatever it
        // holds.
        const int child = other->colliders.size() > 1 && result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        if (ColliderState* hit = other->colliderAt(child); hit && PhysicsScene::layersCollide(moving, *hit))
            tracker.addTrigger({&moving, moving.id}, {hit, hit->id});
        return m_closestHitFraction; // keep 1: every crossing counts, not only the nearest
    }

    const PhysicsScene& scene;
    const ObjectState& mover;
    // The one collider being swept. The mover may carry several, each swept with a callback of its
    // own.
    ColliderState& moving;
    ContactTracker& tracker;
};

} // namespace

// The order matters: game edits go into Bullet before the simulation, results come out after it,
// and contacts and sweeps are read once write-back has put each moving body's triggers at their
// new place.
void PhysicsScene::step(float stepSeconds, float alpha, std::uint64_t componentAttachCount) {
    if (stepSeconds != stepSeconds_) {
        stepSeconds_ = stepSeconds;
        for (auto& body : bodies_) applyBodySettings(*body); // drag depends on the step
    }
    refreshLayerMatrix();
    pollLayersAndMeshes();
    chooseBroadphaseSearch();
    // The step brings the bounds of awake objects up to date itself.
    aabbsFollowStep_ = true;
    // Transform edits go first because a pending move starts from the simulated pose: a request
    // for a position alone keeps the rotation the game has just set.
    syncTransforms();
    applyPendingMoves();
    aabbsFollowStep_ = false;
    // This has to come after the last placement and before the simulation: it takes the velocities
    // from before any impact and the sweep starts of objects new in the world.
    recordBeforeStep();
    // With zero substeps allowed, Bullet takes one step of exactly the given length, with no time
    // carried over and no interpolation of its own. Blending is done here from the last two poses
    // instead.
    world_->stepSimulation(stepSeconds, 0, stepSeconds);
    alpha_ = alpha;
    writeBack(alpha);
    tracker_.beginStep(componentAttachCount);
    gatherContacts();
    sweepMovers();
    // The sweeps read the old start poses, so these may be overwritten only now.
    rememberStepPoses();
    tracker_.finishStep(*this);
    tracker_.dispatch();
}

void PhysicsScene::pollLayersAndMeshes() {
    // Each collider's layer is read only in a step after some object's layer changed, and each mesh
    // collider's mesh after some mesh changed (a collider built since took both then).
    const bool layersMoved = GameObject::layerChangeCount() != layerChangesSeen_;
    const bool meshesMoved = Mesh::changesAnywhere() != meshChangesSeen_;
    if (!layersMoved && !meshesMoved) return;
    layerChangesSeen_ = GameObject::layerChangeCount();
    meshChangesSeen_ = Mesh::changesAnywhere();
    for (std::size_t slot = 0; slot < watches_.size(); ++slot) {
        const Watch& watch = watches_[slot];
        // When only meshes changed, colliders without a mesh are passed over before their object
        // is touched.
        if (!layersMoved && !watch.mesh) continue;
        const int layer = watch.object->layer();
        if (layer == watch.layer && !watch.mesh) continue;
        ColliderState& state = *colliders_[slot];
        // A dirty collider is about to be rebuilt by processDirty in this same step, so updating
        // it here would be wasted.
        if (state.dirty) continue;
        // Mesh colliders get this far even with an unchanged layer, so the layer is compared again
        // before any filter work.
        if (layer != state.layer) {
            takeLayer(state, layer);
            // The masks are renewed on whichever object carries the collider. A body's trigger has
            // both standalone and body set, so standalone must be tested before body, or the
            // body's masks would be gathered in place of the trigger's own.
            if (state.group) {
                gatherGroupLayers(*state.group);
            } else if (state.standalone) {
                refilter(state.own);
            } else if (state.body) {
                gatherLayers(*state.body);
                refilter(state.body->own);
            }
        }
        if (meshesMoved && state.isMesh && meshChanged(state)) markDirty(state);
    }
}

// Dirty colliders are processed twice: first those marked before the step, so the moves below are
// compared with current shapes, then those the walk itself marked, so a rescale takes effect in
// this step and not the next.
void PhysicsScene::syncTransforms() {
    processDirty();
    for (std::size_t slot = 0; slot < watches_.size(); ++slot) {
        // Watches and colliders share their slot numbers. An unmoved collider costs one comparison
        // of counts and its full state is not read.
        const Watch& watch = watches_[slot];
        if (watch.skip || watch.transform->changeCount() == watch.seen) continue;
        colliderMoved(*colliders_[slot]);
    }
    for (std::size_t i = 0; i < groups_.size(); ++i) syncGroup(*groups_[i]);
    // Our own pose writes store the new change count in seenChange, so a difference here means
    // that something else moved the transform.
    for (auto& body : bodies_)
        if (body->transform->changeCount() != body->seenChange) bodyMoved(*body);
    processDirty();
}

// Takes the cheapest update that is enough: a rebuild for a new body or scale, a new placement for
// a standalone collider, a new local pose for a solid on a body.
void PhysicsScene::colliderMoved(ColliderState& state) {
    const Transform& transform = state.collider->transform();
    markSeen(state);
    if (transform.parent() != state.seenParent) {
        state.seenParent = transform.parent();
        // A new parent under the same body needs no rebuild. The move then goes on to the scale
        // and pose tests like any other.
        if (resolveBody(*state.collider) != state.body || groupAnchor(state)) {
            markDirty(state); // re-parented under (or out of) a body, or into a group
            return;
        }
    }
    if (scaleChanged(state)) {
        markDirty(state);
        return;
    }
    if (state.standalone) {
        // (Bullet keeps the position as given: the placed pose tells a jump without reading it back.)
        if (jumped(state.own, placeStandalone(state))) restartSweep(state.own);
        return;
    }
    if (!state.body) return;
    // A solid's transform also counts as changed when its body carries it. The local pose tells
    // the cases apart: body at x 5 and solid at x 6, both moved by 2, still gives 1, and the
    // compound stays as it is.
    const Pose local = solidLocalPose(state, *state.body);
    if (local.nearlyEquals(state.localPose)) return;
    state.localPose = local;
    markShapeDirty(*state.body);
}

void PhysicsScene::syncGroup(GroupState& group) {
    // A member's own moves are rare (a limb carries its pieces still): each is only asked whether it
    // has any, and the group is placed once for all of them.
    bool reshaped = false;
    // Filled by the first member that needs it, then shared by the rest and by the final
    // placement.
    std::optional<Pose> anchorPose;
    const std::vector<ColliderState*>& members = group.own.colliders;
    for (std::size_t i = 0; i < members.size(); ++i) {
        ColliderState& member = *members[i];
        const Transform& transform = member.collider->transform();
        if (transform.localChangeCount() == member.seenLocalChange || member.dirty) continue;
        member.seenLocalChange = transform.localChangeCount();
        // A member must be a direct child of the anchor. The compound has no place for a parent in
        // between, whose moves the member's local change count would not show.
        if (transform.parent() != group.anchor || scaleChanged(member)) {
            markDirty(member); // out of the group, or a shape to rebuild
            continue;
        }
        if (!anchorPose) anchorPose = worldPose(*group.anchor);
        // The child's place is its world pose seen from the anchor: with the anchor at x 10 and
        // the member at x 12, both unrotated, the child sits at x 2.
        const Pose local = anchorPose->inverse() * standalonePose(member);
        if (local.nearlyEquals(member.localPose)) continue;
        member.localPose = local;
        // The false puts off the compound's bounds, which are recalculated once after the loop
        // however many children moved.
        group.compound->updateChildTransform(static_cast<int>(i), toBullet(local), false);
        reshaped = true;
    }
    if (reshaped) group.compound->recalculateLocalAabb();
    if (group.anchor->changeCount() == group.seenChange && !reshaped) return;
    group.seenChange = group.anchor->changeCount();
    // Compared with a small tolerance on each axis, so rounding in the world scale does not
    // rebuild the whole group.
    if (glm::any(glm::greaterThan(glm::abs(group.anchor->lossyScale() - group.builtScale), glm::vec3(1e-6f)))) {
        for (ColliderState* member : members) markDirty(*member); // every shape is built at the old scale
        // Stored at once, so the same change of scale does not mark the members again in the next
        // step.
        group.builtScale = group.anchor->lossyScale();
        return;
    }
    setBulletPose(group.own, anchorPose ? *anchorPose : worldPose(*group.anchor), false);
}

Pose PhysicsScene::placeStandalone(ColliderState& state) {
    const Pose placed = standalonePose(state);
    setBulletPose(state.own, placed, false);
    return placed;
}

// The distance is taken from the start of the sweep, not from the last placement, so several small
// moves before one step add up. Rotation does not count, and an object without a start has not
// jumped. With a limit of 3, a move of exactly 3 is still motion.
bool PhysicsScene::jumped(const ObjectState& object, const Pose& to) const {
    return object.hasSweepStart && glm::length(to.position - object.sweepStart.position) > teleportDistance_;
}

void PhysicsScene::restartSweep(ObjectState& object) {
    // The pose is read back from Bullet, so an object has to be placed before its sweep is
    // restarted.
    object.sweepStart = bulletPose(object);
    object.hasSweepStart = true;
}

void PhysicsScene::bodyMoved(BodyState& body) {
    Transform& transform = body.rigidbody->transform();
    const Pose shown = worldPose(transform);
    // Noted before the early return below, so a body not yet placed does not come back here for
    // the same change.
    body.seenChange = transform.changeCount();
    // Solids on the body's own object take their scale from this transform, so a rescale is looked
    // for here.
    for (ColliderState* solid : body.solids)
        if (solid->onBodyObject && scaleChanged(*solid)) markDirty(*solid);
    if (!body.placed) return;
    if (body.kinematic()) {
        // Bullet derives the kinematic velocity from this move when it steps; a jump is no motion.
        const Pose placed = shown * body.offset;
        const bool jump = jumped(body.own, placed);
        setBulletPose(body.own, placed, jump);
        if (jump) restartSweep(body.own);
        // All three are set alike, so interpolation has nothing to blend and the transform keeps
        // showing what the game set.
        body.previous = body.current = body.written = shown;
        return;
    }
    applyUserEdit(body, shown);
    // Updated after the edit is applied, because applyUserEdit measures the edit against the old
    // value.
    body.written = shown;
}

// Example: the transform was written at x 4 while the simulation stands at x 4.5. If the game sets
// x 10, the edit is 6 and the simulated pose goes to 10.5.
void PhysicsScene::applyUserEdit(BodyState& body, const Pose& shown) {
    // The transform may show an interpolated pose; what the game changed is its difference from what
    // we wrote, so that difference is what moves the simulated pose (an edited x keeps the true z).
    const glm::vec3 moved = shown.position - body.written.position;
    // The turn is taken in world space and so multiplied from the left. It turns each pose in
    // place and does not swing its position around.
    const glm::quat turned = glm::normalize(shown.rotation * glm::inverse(body.written.rotation));
    const auto shift = [&](const Pose& pose) { return Pose{pose.position + moved, glm::normalize(turned * pose.rotation)}; };
    // Bullet's pose is the object pose times the offset. The offset is taken off to edit the
    // object pose and put back for the placement.
    const Pose simulated = bulletPose(body.own) * body.offset.inverse();
    const Pose placed = shift(simulated) * body.offset;
    setBulletPose(body.own, placed, true);
    if (jumped(body.own, placed)) restartSweep(body.own); // else swept from before the edit
    // Bullet does not move a sleeping body, so without this an edited sleeper would hang where it
    // was put.
    body.rigid->activate(true);
    // Both interpolation poses take the same shift. If previous stayed behind, the drawn body
    // would slide across the edit.
    body.previous = shift(body.previous);
    body.current = shift(simulated);
}

// Unlike a user edit this sets an absolute pose, whatever the distance, and leaves nothing to
// blend or sweep from the old place. A body not yet placed has only its transform and records
// changed.
void PhysicsScene::teleport(BodyState& body, const Pose& objectPose) {
    Transform& transform = body.rigidbody->transform();
    if (body.placed) {
        setBulletPose(body.own, objectPose * body.offset, true);
        if (!body.kinematic()) body.rigid->activate(true);
        restartSweep(body.own);
    }
    setWorldPose(transform, objectPose);
    body.previous = body.current = body.written = objectPose;
    // Read after the write above, or the next sync would take the teleport for an edit by the
    // game.
    body.seenChange = transform.changeCount();
    // What rides on the body goes along now, its triggers' sweeps restarting there too.
    for (ColliderState* solid : body.solids)
        if (!solid->onBodyObject) markSeen(*solid);
    for (ColliderState* trigger : body.triggers) {
        placeStandalone(*trigger);
        markSeen(*trigger);
        restartSweep(trigger->own);
    }
}

// Gives the simulated pose, which may differ from the interpolated one shown by the transform.
Pose PhysicsScene::bodyPose(const BodyState& body) const {
    if (!body.placed) return worldPose(body.rigidbody->transform());
    return bulletPose(body.own) * body.offset.inverse();
}

void PhysicsScene::applyPendingMoves() {
    for (auto& entry : bodies_) {
        BodyState& body = *entry;
        if (!body.moveToPosition && !body.moveToRotation) continue;
        // Starting from the simulated pose keeps whichever half was not asked for: a move to a
        // position leaves the rotation alone.
        Pose target = bulletPose(body.own) * body.offset.inverse();
        if (body.moveToPosition) target.position = body.targetPosition;
        if (body.moveToRotation) target.rotation = body.targetRotation;
        body.moveToPosition = body.moveToRotation = false;
        const bool kinematic = body.kinematic();
        // A kinematic body passes false here, as for an ordinary move in bodyMoved, so Bullet can
        // derive a velocity from it.
        setBulletPose(body.own, target * body.offset, !kinematic);
        if (!kinematic) body.rigid->activate(true);
        Transform& transform = body.rigidbody->transform();
        setWorldPose(transform, target);
        body.current = body.written = target;
        // writeBack passes over kinematic bodies, so their previous pose is set here. A dynamic
        // body was woken above and gets it from current there.
        if (kinematic) body.previous = target;
        body.seenChange = transform.changeCount();
    }
}

void PhysicsScene::recordBeforeStep() {
    for (auto& body : bodies_) {
        const btRigidBody& rigid = *body->rigid;
        if (!body->own.inWorld || rigid.isStaticOrKinematicObject()) continue;
        // (Bullet stops a body that falls asleep.)
        body->velocityBeforeStep = rigid.isActive() ? fromBullet(rigid.getLinearVelocity()) : glm::vec3(0.0f);
    }
    // New in the world: only what this step moves them is swept.
    for (ObjectState* object : awaitingSweepStart_) restartSweep(*object);
    awaitingSweepStart_.clear();
}

// Changes what is drawn and leaves the simulated pose alone. The written pose and the change count
// are kept so that a later edit by the game can be noticed and measured.
void PhysicsScene::writeShownPose(BodyState& body, float alpha) {
    Transform& transform = body.rigidbody->transform();
    const Pose shown = body.interpolated() ? blend(body.previous, body.current, alpha) : body.current;
    setWorldPose(transform, shown);
    body.written = shown;
    body.seenChange = transform.changeCount();
}

void PhysicsScene::writeBack(float alpha) {
    for (auto& entry : bodies_) {
        BodyState& body = *entry;
        btRigidBody& rigid = *body.rigid;
        if (!body.own.inWorld || rigid.isStaticOrKinematicObject()) continue;
        const bool awake = rigid.isActive();
        // A body that has just fallen asleep passes once more, to end its interpolation on the
        // resting pose. After that it costs nothing until it wakes.
        if (!awake && body.settled) continue;
        // A body's triggers sleep with it, so pairs between sleepers keep their last answer for free.
        for (ColliderState* trigger : body.triggers)
            if (trigger->own.object->isActive() != awake) trigger->own.object->forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (awake) {
            // Spin over the limit is scaled down along its own axis: 14 with a limit of 7 is
            // halved. A negative limit means none, and a limit of 0 stops the spin without
            // dividing by zero, since the spin is then above 0.
            const float maxSpin = body.rigidbody->maxAngularVelocity();
            if (const btScalar spin = rigid.getAngularVelocity().length(); maxSpin >= 0 && spin > maxSpin)
                rigid.setAngularVelocity(rigid.getAngularVelocity() * (maxSpin / spin));
            body.previous = body.current;
            body.current = bulletPose(body.own) * body.offset.inverse();
            // The flag on the body opens the loops in sweepMovers and rememberStepPoses; the one
            // on its object says that the solids themselves need sweeping.
            body.own.moved = body.moved = true;
        } else {
            // Asleep: settle the drawn pose on the resting one once.
            body.previous = body.current;
        }
        body.settled = !awake;
        writeShownPose(body, alpha);
        // Child transforms count as changed when their body is written. Marking them seen keeps
        // the next sync from checking each of them as a move by the game.
        for (ColliderState* solid : body.solids)
            if (!solid->onBodyObject) markSeen(*solid);
        for (ColliderState* trigger : body.triggers) {
            placeStandalone(*trigger);
            markSeen(*trigger);
        }
    }
}

// Redraws interpolated bodies at another point between their last two poses, without a simulation
// step.
void PhysicsScene::writeInterpolation(float alpha) {
    alpha_ = alpha;
    for (auto& entry : bodies_) {
        BodyState& body = *entry;
        if (!body.placed || !body.interpolated() || body.kinematic()) continue;
        Transform& transform = body.rigidbody->transform();
        // An edit made since the last write has to reach the simulated pose first, or the write
        // below would wipe it out.
        if (transform.changeCount() != body.seenChange) applyUserEdit(body, worldPose(transform));
        writeShownPose(body, alpha);
        for (ColliderState* trigger : body.triggers) {
            placeStandalone(*trigger);
            markSeen(*trigger);
        }
    }
}

// Static colliders and a body's triggers count as still. For a dynamic body this is the speed it
// came in with, since the solver has already changed the current one.
glm::vec3 PhysicsScene::velocityOf(const ObjectState& object) const {
    if (!object.body || !object.isBodyObject) return glm::vec3(0.0f);
    // A kinematic body's velocity is the one Bullet derived from this step's move.
    if (object.body->kinematic()) return fromBullet(object.body->rigid->getLinearVelocity());
    return object.body->velocityBeforeStep;
}

// Overlaps come from two places: the trigger pairs listed by closedFormTriggers_ and Bullet's
// contact manifolds. Both end in the same tracker.
void PhysicsScene::gatherContacts() {
    for (std::size_t i = 0; i < closedFormTriggers_.overlapCount(); ++i) {
        const auto [a, b] = closedFormTriggers_.overlap(i);
        const ObjectState* stateA = stateOf(a);
        const ObjectState* stateB = stateOf(b);
        if (stateA && stateB && stateA->sole && stateB->sole)
            tracker_.addTrigger({stateA->sole, stateA->soleId}, {stateB->sole, stateB->soleId});
    }
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
        const int count = std::min(manifold.getNumContacts(), 4);
        // Bullet can keep a manifold for a pair whose bounds overlap while the shapes do not
        // touch, so an empty one is no contact.
        if (count == 0) continue;
        const ObjectState* a = stateOf(manifold.getBody0());
        const ObjectState* b = stateOf(manifold.getBody1());
        if (!a || !b || a->colliders.empty() || b->colliders.empty()) continue;
        const bool trigger = a->trigger || b->trigger;
        if (a->sole && b->sole) {
            // One bit stands for each contact point: three points give binary 111.
            reportPair({a->sole, a->soleId}, {b->sole, b->soleId}, manifold, static_cast<std::uint8_t>((1 << count) - 1), trigger);
            continue;
        }
        // Compound bodies share one manifold between their children: group its points by child pair.
        std::uint8_t taken = 0;
        // Example: points with child pairs (0,2), (1,2), (0,2), (1,2) give the mask 0101 at the
        // first point and 1010 at the second. The last two are then already taken, so each child
        // pair is reported once.
        for (int p = 0; p < count; ++p) {
            if (taken & (1 << p)) continue;
            const btManifoldPoint& first = manifold.getContactPoint(p);
            std::uint8_t points = 0;
            for (int q = p; q < count; ++q) {
                const btManifoldPoint& other = manifold.getContactPoint(q);
                if ((taken & (1 << q)) || other.m_index0 != first.m_index0 || other.m_index1 != first.m_index1) continue;
                points |= static_cast<std::uint8_t>(1 << q);
            }
            taken |= points;
            ColliderState* colliderA = a->colliderAt(first.m_index0);
            ColliderState* colliderB = b->colliderAt(first.m_index1);
            if (colliderA && colliderB && layersCollide(*colliderA, *colliderB))
                reportPair({colliderA, colliderA->id}, {colliderB, colliderB->id}, manifold, points, trigger);
        }
    }
}

void PhysicsScene::reportPair(ContactTracker::Side a, ContactTracker::Side b, const btPersistentManifold& manifold,
                              std::uint8_t points, bool trigger) {
    // Bullet's distance is negative when shapes overlap. A gap of 0.005 is thus a touch for solids
    // but not for a trigger, which needs 0 or less. With no points the start value stays and
    // nothing is reported.
    float nearest = std::numeric_limits<float>::max();
    for (int p = 0; p < 4; ++p)
        if (points & (1 << p)) nearest = std::min(nearest, manifold.getContactPoint(p).getDistance());
    if (trigger) {
        if (nearest <= 0) tracker_.addTrigger(a, b);
        return;
    }
    // The tracker is handed the manifold's address and not its points, so read has to run while
    // Bullet still holds them.
    if (nearest <= kContactOffset) tracker_.addCollision(a, b, {&manifold, points});
}

// Points are appended to what the list already holds, while the impulse and velocity are
// overwritten. Side A must be the manifold's body 0, as gatherContacts passes it, or the signs
// would be reversed.
void PhysicsScene::read(const ContactSource& source, const ColliderState& a, const ColliderState& b,
                        std::vector<ContactPoint>& points, glm::vec3& impulseOnA, glm::vec3& relativeVelocityOfA) const {
    const auto& manifold = *static_cast<const btPersistentManifold*>(source.manifold);
    impulseOnA = glm::vec3(0.0f);
    for (int p = 0; p < 4; ++p) {
        if (!(source.points & (1 << p))) continue;
        const btManifoldPoint& point = manifold.getContactPoint(p);
        const glm::vec3 normal = fromBullet(point.m_normalWorldOnB); // from B towards A
        const glm::vec3 where = (fromBullet(point.getPositionWorldOnA()) + fromBullet(point.getPositionWorldOnB())) * 0.5f;
        points.push_back({where, normal, point.getDistance(), a.collider, b.collider});
        // Sums the push along the normals; friction is not part of it.
        impulseOnA += normal * point.getAppliedImpulse();
    }
    relativeVelocityOfA = velocityOf(*stateOf(manifold.getBody0())) - velocityOf(*stateOf(manifold.getBody1()));
}

void PhysicsScene::sweepMovers() {
    for (auto& entry : bodies_) {
        BodyState& body = *entry;
        if (!body.moved || !body.own.inWorld) continue;
        for (ColliderState* trigger : body.triggers)
            if (trigger->own.moved && trigger->own.inWorld) sweep(trigger->own, *trigger, Pose{});
        if (!body.own.moved) continue;
        // A compound's children move each by its own placement on the body.
        const bool compound = body.own.colliders.size() > 1;
        // A lone solid gets the identity because the body's offset already puts Bullet's object at
        // the shape's own pose.
        for (ColliderState* solid : body.own.colliders) sweep(body.own, *solid, compound ? solid->localPose : Pose{});
    }
}

// Finds trigger pairs that a fast mover passed between two steps, which the contacts at the end
// pose cannot show.
void PhysicsScene::sweep(ObjectState& mover, ColliderState& collider, const Pose& local) {
    const CollisionShape& shape = *collider.shape;
    // The convex test also guards the cast below: Bullet can sweep convex shapes only.
    if (!mover.hasSweepStart || !shape.convex() || shape.empty()) return;
    // A shape that moved less than half its thickness overlapped everything it passed at one end
    // (what most movers do each step: find it out before turning Bullet's pose into ours).
    const float reach = shape.minHalfExtent();
    // The shortcut holds only for a shape at the object's origin. A child set off from it can
    // travel far when the body merely turns, so its own end points are compared further down.
    const bool centred = local.position == glm::vec3(0.0f);
    const glm::vec3 origin = fromBullet(mover.object->getWorldTransform().getOrigin());
    if (centred && glm::length(origin - mover.sweepStart.position) <= reach) return;
    const Pose from = mover.sweepStart * local;
    const Pose to = bulletPose(mover) * local;
    if (glm::length(to.position - from.position) <= reach) return;
    SweepCallback callback(*this, mover, collider, tracker_);
    // The path runs in a straight line from the start pose to the end pose. The callback's
    // references need last no longer than this call.
    world_->convexSweepTest(static_cast<const btConvexShape*>(shape.shape()), toBullet(from), toBullet(to), callback, 0);
}

// The end of this step becomes the start of the next sweep. Objects that did not move keep their
// start, and clearing the flags lets resting bodies be skipped next time.
void PhysicsScene::rememberStepPoses() {
    for (auto& entry : bodies_) {
        BodyState& body = *entry;
        if (!body.moved) continue;
        body.moved = false;
        const auto restartIfMoved = [this](ObjectState& object) {
            if (!object.moved) return;
            object.moved = false;
            restartSweep(object);
        };
        restartIfMoved(body.own);
        for (ColliderState* trigger : body.triggers) restartIfMoved(trigger->own);
    }
}

} // namespace engine::detail
