/*
 * Gathers the colliders found in a box around this object as its children.
 */
#include "LevelEnd/Setup/RotationParent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void RotationParent::describe(engine::Fields<RotationParent>& f) {
    f.field("m_LayerMask", &RotationParent::m_LayerMask);
    f.method("SetParent", &RotationParent::SetParent);
}

void RotationParent::SetParent() {
    // The overlap query takes half sizes, so a scale of 4 reaches 2 each way.
    const glm::vec3 half = transform().localScale() * 0.5f;
    for (engine::Collider* collider : engine::Physics::overlapBox(transform().position(), half, engine::math::identity(), m_LayerMask)) {
        engine::Transform& found = collider->transform();
        // Its own transform and its ancestors are skipped, since adopting an ancestor would make
        // the hierarchy circular.
        if (&found == &transform() || transform().isChildOf(found)) continue;
        found.setParent(&transform());
    }
}

ENGINE_COMPONENT(RotationParent, "RotationParent");
