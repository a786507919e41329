/*
 * Tells the physics world that each registered collider on a direct child has changed, whenever
 * the group is enabled or disabled.
 */
#include "engine/physics/ColliderGroup.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void ColliderGroup::regroupChildren() {
    PhysicsWorld* physics = nullptr;
    for (Transform* child : transform().children())
        for (Collider* collider : child->gameObject().getComponents<Collider>()) {
            if (!collider->isRegistered()) continue;
            // Looked up late because of() installs a physics world where none exists.
            if (!physics) physics = &PhysicsWorld::of(world());
            physics->colliderChanged(*collider);
        }
}

} // namespace engine
