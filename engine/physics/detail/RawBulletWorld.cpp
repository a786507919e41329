#include "engine/physics/detail/RawBulletWorld.h"

#include "engine/physics/detail/RawPairTracker.h"

namespace engine::detail {

RawBulletWorld::RawBulletWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
}

void RawBulletWorld::step(float seconds) { world.stepSimulation(seconds, 0, seconds); }

void RawBulletWorld::addTouchingPairs(RawPairTracker& pairs) const {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const bool trigger = !manifold.getBody0()->hasContactResponse() || !manifold.getBody1()->hasContactResponse();
        bool touches = false;
        for (int c = 0; c < manifold.getNumContacts() && !touches; ++c)
            touches = manifold.getContactPoint(c).getDistance() <= (trigger ? 0.0f : 0.01f);
        if (touches) pairs.add(manifold.getBody0(), manifold.getBody1());
    }
}

} // namespace engine::detail
