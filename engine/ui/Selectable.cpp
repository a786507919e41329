/*
 * Decides whether a control takes input and which tint its graphic gets: disabled wins over
 * pressed, and pressed over normal.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::isInteractable() const { return interactable && CanvasGroup::allowsInteraction(gameObject()); }

Graphic* Selectable::target() const {
    if (targetGraphic) return targetGraphic.get();
    return gameObject().getComponent<Graphic>();
}

void Selectable::updateTint() {
    Graphic* graphic = target();
    if (!graphic) return;
    if (!isInteractable()) graphic->setTint(colors.disabled);
    else if (isPressed()) graphic->setTint(colors.pressed);
    else graphic->setTint(colors.normal);
}

void Selectable::onDisable() {
    // Drops the press so that a control enabled again does not start out pressed.
    pressedBy_ = -1;
    if (Graphic* graphic = target()) graphic->setTint(colors.normal);
}

} // namespace engine
