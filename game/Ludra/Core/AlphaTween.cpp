/*
 * Binds a curve tween to the opacity of a graphic on the same object, looked up once at creation.
 */
#include "Ludra/Core/AlphaTween.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Ludra::Core {

void AlphaTween::describe(engine::Fields<AlphaTween>& f) {
    f.base<CurveTween>();
    f.field("from", &AlphaTween::from);
    f.field("to", &AlphaTween::to);
}

void AlphaTween::TakeTarget() { image = gameObject().getComponent<engine::Graphic>(); }

void AlphaTween::SetAlpha(float alpha) {
    // Without a graphic the tween still runs its course and changes nothing.
    if (image) {
        image->setAlpha(alpha);
    }
}

} // namespace Ludra::Core

ENGINE_COMPONENT(Ludra::Core::AlphaTween, "AlphaTween");
