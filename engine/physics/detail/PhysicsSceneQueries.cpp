// PhysicsScene: ray casts, overlap tests and sphere casts. Every query sees trigger colliders.
#include "engine/physics/detail/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/OverlapTests.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {


bool inMask(const ColliderState& state, LayerMask mask) {
    // The live layer: a query right after setLayer sees the new one.
    return (mask & Layers::bit(state.object->layer())) != 0;
}

// Broadphase-level filter, run before any narrow test. Objects with no state or no colliders are
// refused here, which is what lets hitCollider call colliders.front() without checking. A compound
// passes whatever the mask says, so whoever uses this must still test the single collider with
// inMask.
bool acceptsObject(const ObjectState* state, LayerMask mask) {
    if (!state || state->colliders.empty()) return false;
    if (state->colliders.size() > 1) return true; // a compound's children are checked one by one
    return inMask(*state->colliders.front(), mask);
}

// Turns Bullet's shape info into the collider that was hit. With several colliders the index is
// read as the child's number and triangle stays -1. The result can be null, so callers check it
// before use.
ColliderState* hitCollider(const ObjectState& state, const btCollisionWorld::LocalShapeInfo* info, int& triangle) {
    triangle = -1;
    if (state.colliders.size() > 1) return state.colliderAt(info ? info->m_triangleIndex : -1);
    ColliderState* single = state.colliders.front();
    // Only a shape that isn't convex has triangles to name; for a convex one the index would mean
    // nothing to the caller, so -1 is kept.
    if (info && !single->shape->convex()) triangle = info->m_triangleIndex;
    return single;
}

// A hit along the cast in Bullet's terms: fraction runs from 0 at the origin to 1 at the far end,
// so callers multiply it by the cast length to get a distance. triangle is -1 unless a lone mesh
// collider was hit.
struct RayHit {
    ColliderState* collider = nullptr;
    float fraction = 1;
    glm::vec3 normal{0.0f};
    int triangle = -1;
};

// Serves both ray queries. For the nearest hit, each accepted hit shortens the ray, so Bullet
// drops whatever lies farther. With `all` set, m_closestHitFraction is never lowered, so hits
// along the full length keep arriving, in no useful order.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(LayerMask mask, bool all) : mask(mask), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsObject(stateOf(proxy), mask); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        int triangle = -1;
        ColliderState* collider = hitCollider(*stateOf(result.m_collisionObject), result.m_localShapeInfo, triangle);
        // Handing back the unchanged fraction ignores this hit without shortening the ray, so a
        // collider behind a masked-out one can still be found.
        if (!collider || !inMask(*collider, mask)) return m_closestHitFraction;
        // A normal in the object's space needs only the rotation part of the transform; adding the
        // translation would bend the direction.
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const RayHit hit{collider, result.m_hitFraction, fromBullet(normal), triangle};
        m_collisionObject = result.m_collisionObject;
        if (!all) {
            m_closestHitFraction = result.m_hitFraction;
            // Bullet reports only hits nearer than the current closest fraction, so the newest hit
            // replaces the previous one and the list never grows past one entry.
            hits.assign(1, hit);
            return result.m_hitFraction;
        }
        // One hit per collider (a mesh may be crossed several times): the nearest.
        const auto same = std::find_if(hits.begin(), hits.end(), [&](const RayHit& each) { return each.collider == collider; });
        // A mesh crossed at 0.7 and then reported at 0.3 ends up with the single entry 0.3; the
        // reverse order gives the same result.
        if (same == hits.end())
            hits.push_back(hit);
        else if (hit.fraction < same->fraction)
            *same = hit;
        return m_closestHitFraction;
    }

    LayerMask mask;
    bool all;
    std::vector<RayHit> hits;
};

// Gathers objects whose broadphase bounds touch the query's bounds. These are candidates only: the
// exact shape test and the per-child layer test come afterwards in PhysicsScene::overlap.
struct CandidateCollector final : btBroadphaseAabbCallback {
    explicit CandidateCollector(LayerMask mask) : mask(mask) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (const ObjectState* state = stateOf(proxy); acceptsObject(state, mask)) found.push_back(state);
        return true;
    }
    LayerMask mask;
    std::vector<const ObjectState*> found;
};

struct TriangleOverlap final : btTriangleCallback {
    TriangleOverlap(const PhysicsScene::QueryShape& query) : query(query) {}
    void processTriangle(btVector3* triangle, int, int) override {
        // Bullet's triangle walk can't be stopped from the callback, so after the first hit the
        // remaining triangles are skipped cheaply, and a later miss can't overwrite the result.
        if (hit) return;
        const glm::vec3 a = fromBullet(triangle[0]), b = fromBullet(triangle[1]), c = fromBullet(triangle[2]);
        if (query.kind == PhysicsScene::QueryShape::Kind::Box)
            hit = boxOverlapsTriangle({query.center, query.halfExtents, glm::mat3_cast(query.rotation)}, a, b, c);
        else
            hit = sphereOverlapsTriangle(query.center, query.radius, a, b, c);
    }
    const PhysicsScene::QueryShape& query; // in the mesh's own space
    bool hit = false;
};

// Keeps the nearest accepted hit of a sphere sweep. A null hit.collider afterwards means that
// nothing in the mask was struck.
struct SphereCastCallback final : btCollisionWorld::ConvexResultCallback {
    explicit SphereCastCallback(LayerMask mask) : mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsObject(stateOf(proxy), mask); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        int triangle = -1;
        ColliderState* collider = hitCollider(*stateOf(result.m_hitCollisionObject), result.m_localShapeInfo, triangle);
        // As with rays, a refused collider leaves the fraction alone, so the sphere passes through
        // it and can hit what is behind.
        if (!collider || !inMask(*collider, mask)) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        hit = {collider, result.m_hitFraction, fromBullet(normal), triangle};
        point = fromBullet(result.m_hitPointLocal); // Bullet reports it in world space despite the name
        return result.m_hitFraction;
    }

    LayerMask mask;
    RayHit hit;
    glm::vec3 point{0.0f};
};

// Bullet stores a box's extents shrunk by its collision margin; asking for them with the margin
// gives back the full size, so the overlap test doesn't miss a thin outer layer.
OrientedBox boxOf(const btBoxShape& box, const Pose& pose) {
    return {pose.position, fromBullet(box.getHalfExtentsWithMargin()), glm::mat3_cast(pose.rotation)};
}

// Moves the query into the shape's space, which is cheaper than moving each triangle into the
// world. Sizes carry over as they are because a pose only rotates and shifts. With an unrotated
// mesh at (3,0,0), a query centred at (5,0,0) becomes one centred at (2,0,0).
PhysicsScene::QueryShape toLocal(const PhysicsScene::QueryShape& query, const Pose& pose) {
    const Pose local = pose.inverse() * Pose{query.center, query.rotation};
    PhysicsScene::QueryShape moved = query;
    moved.center = local.position;
    moved.rotation = local.rotation;
    return moved;
}

// Half the size of the axis-aligned box around the query, in whatever space the query is given.
// Each rotated box axis adds its absolute components scaled by its half extent: half extents
// (2,1,1) turned 90 degrees about z give a reach of (1,2,1).
glm::vec3 queryReach(const PhysicsScene::QueryShape& query) {
    if (query.kind == PhysicsScene::QueryShape::Kind::Sphere) return glm::vec3(query.radius);
    const glm::mat3 axes = glm::mat3_cast(query.rotation);
    return glm::abs(axes[0]) * query.halfExtents.x + glm::abs(axes[1]) * query.halfExtents.y +
           glm::abs(axes[2]) * query.halfExtents.z;
}

// General test for convex shapes without a closed-form case: GJK finds the distance between the
// shapes, and EPA takes over when they penetrate.
bool convexOverlap(const PhysicsScene::QueryShape& query, const btConvexShape& shape, const Pose& pose) {
    btBoxShape box(toBullet(query.halfExtents));
    // The margin is taken out of the box's inside, so it must stay below the smallest half extent
    // or the inner box would turn inside out. A half extent of 1 gets 0.04, one of 0.02 gets 0.01.
    // The outer size stays the same.
    box.setMargin(std::min(0.04f, 0.5f * std::min({query.halfExtents.x, query.halfExtents.y, query.halfExtents.z})));
    btSphereShape sphere(query.radius);
    const btConvexShape* queryShape = query.kind == PhysicsScene::QueryShape::Kind::Box
                                          ? static_cast<const btConvexShape*>(&box)
                                          : static_cast<const btConvexShape*>(&sphere);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector detector(queryShape, &shape, &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = toBullet(Pose{query.center, query.rotation});
    input.m_transformB = toBullet(pose);
    btPointCollector result;
    detector.getClosestPoints(input, result, nullptr);
    // Separated shapes also produce a result, with a positive distance, so having one isn't
    // enough. Distance zero, just touching, counts as overlap.
    return result.m_hasResult && result.m_distance <= 0;
}

// Picks the cheapest test that fits the collider's shape: direct formulas for boxes and spheres,
// GJK for other convex shapes, a triangle walk for concave ones. Empty shapes are refused first
// because shape() is dereferenced right after.
bool shapeOverlaps(const PhysicsScene::QueryShape& query, const CollisionShape& candidate, const Pose& pose) {
    if (candidate.empty()) return false;
    const btCollisionShape& shape = *candidate.shape();
    const bool queryIsBox = query.kind == PhysicsScene::QueryShape::Kind::Box;
    const OrientedBox queryBox{query.center, query.halfExtents, glm::mat3_cast(query.rotation)};
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const OrientedBox box = boxOf(static_cast<const btBoxShape&>(shape), pose);
        return queryIsBox ? boxesOverlap(queryBox, box) : sphereOverlapsBox(query.center, query.radius, box);
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        const float radius = static_cast<const btSphereShape&>(shape).getRadius();
        // The roles swap here: the collider is the sphere and the query is the box.
        if (queryIsBox) return sphereOverlapsBox(pose.position, radius, queryBox);
        const float reach = radius + query.radius;
        const glm::vec3 gap = pose.position - query.center;
        // Compares squares to avoid a root. Radii 1 and 2 with centres 3 apart give 9 <= 9, so
        // touching counts.
        return glm::dot(gap, gap) <= reach * reach;
    }
    default: break;
    }
    if (shape.isConvex()) return convexOverlap(query, static_cast<const btConvexShape&>(shape), pose);
    if (!shape.isConcave()) return false;
    // Triangle meshes: only their surface counts (a box deep inside a closed mesh touches nothing).
    const PhysicsScene::QueryShape local = toLocal(query, pose);
    // Computed from the local query, not the world one: the triangle walk takes bounds along the
    // mesh's own axes, and the box's rotation relative to those differs.
    const glm::vec3 reach = queryReach(local);
    TriangleOverlap overlap(local);
    static_cast<const btConcaveShape&>(shape).processAllTriangles(&overlap, toBullet(local.center - reach),
                                                                  toBullet(local.center + reach));
    return overlap.hit;
}

} // namespace

// Callers must multiply hit fractions by this returned length, not by the maxDistance they were
// given.
float PhysicsScene::castLength(const glm::vec3& origin, float maxDistance, float radius) const {
    if (std::isfinite(maxDistance)) return maxDistance;
    // An endless cast ends where the world does, which keeps the hit fraction precise.
    btVector3 low, high;
    broadphase_->getBroadphaseAabb(low, high);
    // Takes the farther world bound on each axis, so the length reaches past every corner in any
    // direction. From the origin in a world spanning -10 to 20 on each axis, this is (20,20,20),
    // about 34.6 long, and a ray gets about 35.6.
    const glm::vec3 far = glm::max(glm::abs(fromBullet(low) - origin), glm::abs(fromBullet(high) - origin));
    return glm::length(far) + radius + 1.0f;
}

bool PhysicsScene::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit) const {
    hit = RaycastHit{};
    const glm::vec3 unit = math::normalizeSafe(direction);
    // The negated comparison also turns away a NaN distance, which `maxDistance <= 0` would let
    // through. hit was reset beforehand, so a refused or missed cast leaves no stale data.
    if (unit == glm::vec3(0.0f) || !(maxDistance > 0)) return false;
    const float length = castLength(origin, maxDistance, 0);
    RayCallback callback(mask, false);
    world_->rayTest(toBullet(origin), toBullet(origin + unit * length), callback);
    if (callback.hits.empty()) return false;
    const RayHit& nearest = callback.hits.front();
    hit.collider = nearest.collider->collider;
    // Colliders without a body report a null rigidbody.
    hit.rigidbody = nearest.collider->body ? nearest.collider->body->rigidbody : nullptr;
    hit.distance = nearest.fraction * length;
    hit.point = origin + unit * hit.distance;
    hit.normal = math::normalizeSafe(nearest.normal);
    hit.triangleIndex = nearest.triangle;
    return true;
}

std::vector<RaycastHit> PhysicsScene::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask) const {
    std::vector<RaycastHit> hits;
    const glm::vec3 unit = math::normalizeSafe(direction);
    if (unit == glm::vec3(0.0f) || !(maxDistance > 0)) return hits;
    const float length = castLength(origin, maxDistance, 0);
    RayCallback callback(mask, true);
    world_->rayTest(toBullet(origin), toBullet(origin + unit * length), callback);
    for (const RayHit& each : callback.hits) {
        RaycastHit& hit = hits.emplace_back();
        hit.collider = each.collider->collider;
        hit.rigidbody = each.collider->body ? each.collider->body->rigidbody : nullptr;
        hit.distance = each.fraction * length;
        hit.point = origin + unit * hit.distance;
        hit.normal = math::normalizeSafe(each.normal);
        hit.triangleIndex = each.triangle;
    }
    // Hits arrive in traversal order, so they are sorted nearest first; the collider id settles
    // equal distances and keeps the order repeatable.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->colliderId() < b.collider->colliderId();
    });
    return hits;
}

// Works in two stages: the broadphase finds objects by bounds, then each of their colliders is
// tested by layer and exact shape. Poses are read from Bullet, so transform edits not yet synced
// aren't seen.
std::vector<Collider*> PhysicsScene::overlap(const QueryShape& query, LayerMask mask, bool firstOnly) const {
    std::vector<Collider*> result;
    const glm::vec3 reach = queryReach(query);
    CandidateCollector candidates(mask);
    broadphase_->aabbTest(toBullet(query.center - reach), toBullet(query.center + reach), candidates);
    std::vector<const ColliderState*> found;
    for (const ObjectState* object : candidates.found) {
        const Pose objectPose = bulletPose(*object);
        for (const ColliderState* collider : object->colliders) {
            if (!inMask(*collider, mask)) continue;
            // A compound's child sits at localPose within its object; otherwise the object's pose
            // is already the collider's.
            const Pose pose = object->compound ? objectPose * collider->localPose : objectPose;
            if (!shapeOverlaps(query, *collider->shape, pose)) continue;
            found.push_back(collider);
            // Returns before the sort, so this is whichever match came up first, not the one with
            // the lowest id. It suits a yes-or-no question.
            if (firstOnly) return {collider->collider};
        }
    }
    std::sort(found.begin(), found.end(), [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    result.reserve(found.size());
    for (const ColliderState* collider : found) result.push_back(collider->collider);
    return result;
}

bool PhysicsScene::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              LayerMask mask, RaycastHit& hit) const {
    hit = RaycastHit{};
    const glm::vec3 unit = math::normalizeSafe(direction);
    if (unit == glm::vec3(0.0f) || !(maxDistance > 0) || !(radius > 0)) return false;
    const float length = castLength(origin, maxDistance, radius);
    btSphereShape sphere(radius);
    SphereCastCallback callback(mask);
    // Both ends use the identity rotation, since turning a sphere changes nothing.
    world_->convexSweepTest(&sphere, toBullet(Pose{origin, glm::quat(1, 0, 0, 0)}),
                            toBullet(Pose{origin + unit * length, glm::quat(1, 0, 0, 0)}), callback, 0);
    if (!callback.hit.collider) return false;
    hit.collider = callback.hit.collider->collider;
    hit.rigidbody = callback.hit.collider->body ? callback.hit.collider->body->rigidbody : nullptr;
    // This is how far the sphere's centre travelled, while point lies on the struck surface, so
    // unlike a raycast the two don't match. A sphere of radius 1 moving toward a wall 10 away
    // stops at a distance of about 9 with its point at 10.
    hit.distance = callback.hit.fraction * length;
    hit.point = callback.point;
    hit.normal = math::normalizeSafe(callback.hit.normal);
    hit.triangleIndex = callback.hit.triangle;
    return true;
}

} // namespace engine::detail
