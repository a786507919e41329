/*
 * Keeps enabled canvases in a per-world list and works out how canvas units scale to screen
 * pixels. Creation guarantees a RectTransform on the object; enabling and disabling add and remove
 * the list entry.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/ActiveList.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

RectTransform& ensureRectTransform(GameObject& object) {
    if (RectTransform* existing = object.getComponent<RectTransform>()) return *existing;
    return object.addComponent<RectTransform>();
}

void Canvas::onCreate() { ensureRectTransform(gameObject()); }

void Canvas::onEnable() { ActiveList<Canvas>::add(*this); }

void Canvas::onDisable() { ActiveList<Canvas>::remove(*this); }

float Canvas::scaleFactorFor(glm::vec2 screen) const {
    if (!isScreenSpace() || !scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending logarithms lets doubling and halving cancel out: with a 1080×1920 reference and a
    // match of 0.5, a 2160×960 screen gives 1 and -1, so the scale is 2^0 = 1.
    const float widthScale = std::log2(screen.x / referenceResolution.x);
    const float heightScale = std::log2(screen.y / referenceResolution.y);
    return std::exp2(widthScale + (heightScale - widthScale) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

float Canvas::scaleFactor() const {
    // At least one pixel each way, because the logarithm of zero is minus infinity.
    return scaleFactorFor({std::max(1, Input::screenWidth()), std::max(1, Input::screenHeight())});
}

// The search starts at the parent, so the canvas never counts itself.
bool Canvas::isRoot() const {
    for (const Transform* at = transform().parent(); at; at = at->parent())
        if (const Canvas* above = at->gameObject().getComponent<Canvas>(); above && above->isActiveAndEnabled()) return false;
    return true;
}

std::vector<Canvas*> Canvas::enabledCanvases() {
    if (!World::hasCurrent()) return {};
    return ActiveList<Canvas>::inWorld(World::current());
}

} // namespace engine
