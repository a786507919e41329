/*
 * Gives UI elements that draw their shared defaults: a rectangle, the white texture, and a colour
 * multiplied channel by channel.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::onCreate() { ensureRectTransform(gameObject()); }

RectTransform& Graphic::rectTransform() const { return ensureRectTransform(gameObject()); }

const std::shared_ptr<Texture>& Graphic::mainTexture() const { return Texture::white(); }

// Own alpha 0.5 under inherited alpha 0.5 gives 0.25 with a white tint.
Color Graphic::finalColor(Color inherited) const {
    return {color.r * tint_.r * inherited.r, color.g * tint_.g * inherited.g, color.b * tint_.b * inherited.b,
            color.a * tint_.a * inherited.a};
}

} // namespace engine
