#include "engine/physics/detail/RawBulletWorld.h"

#include "engine/physics/detail/RawPairTracker.h"

namespace engine::detail {

RawBulletWorld::RawBulletWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
}

void RawBulletWorld::step(float seconds) { world.stepSimulation(seconds, 0, seconds); }

namespace {

bool involvesTrigger(const btPersistentManifold& manifold) {
    return !manifold.getBody0()->hasContactResponse() || !manifold.getBody1()->hasContactResponse();
}

bool touches(const btPersistentManifold& manifold) {
    for (int c = 0; c < manifold.getNumContacts(); ++c) {
        // A point at or inside the surface touches either way; the bodies are read only for one just
        // outside it, so a resting pile's walk stays within its manifolds.
        const float distance = manifold.getContactPoint(c).getDistance();
        if (distance <= 0.0f || (distance <= 0.01f && !involvesTrigger(manifold))) return true;
    }
    return false;
}

} // namespace

void RawBulletWorld::addTouchingPairs(RawPairTracker& pairs) const {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (touches(manifold)) pairs.add(manifold.getBody0(), manifold.getBody1());
    }
}

} // namespace engine::detail
