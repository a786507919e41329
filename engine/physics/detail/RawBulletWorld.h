#pragma once
// The bare Bullet world the raw twins of the benchmark scenes stand on, with what each does on it
// every step: one fixed step, then the touching pairs read off the manifolds.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class RawPairTracker;

struct RawBulletWorld {
    // Earth's gravity; bounds refreshed only for what moved, as the layer does.
    RawBulletWorld();

    // One step of `seconds`, without substeps.
    void step(float seconds);
    // Every pair with a contact point in reach: within 1 cm for two solids, at or inside the surface
    // when either is a trigger.
    void addTouchingPairs(RawPairTracker& pairs) const;

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

} // namespace engine::detail
