#pragma once
// Tweens of UI and renderer properties: each is a value tween through the widget's own getter and
// setter, ending silently once the widget is destroyed. Fades change the alpha only.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace engine {

class Camera;
class CanvasGroup;
class Graphic;
class Image;
class Material;
class MeshRenderer;
class Slider;
class SpriteRenderer;
class TextMesh3D;

namespace tween {

Tween fade(Graphic& graphic, float to, float duration); // UI images and texts
Tween fade(CanvasGroup& group, float to, float duration);
Tween fade(SpriteRenderer& sprite, float to, float duration);
Tween fade(TextMesh3D& text, float to, float duration);

Tween color(Graphic& graphic, Color to, float duration);
Tween color(SpriteRenderer& sprite, Color to, float duration);
Tween color(TextMesh3D& text, Color to, float duration);

Tween fillAmount(Image& image, float to, float duration);
// Through the slider's setValue, so its listeners hear every step.
Tween value(Slider& slider, float to, float duration);
Tween fieldOfView(Camera& camera, float to, float duration);

// A material has no life of its own: the tween keeps it alive until it ends. Give the owner with
// `.target(...)`, or use the renderer forms, which work on the renderer's own material copy and end
// with the renderer.
Tween floatProperty(std::shared_ptr<Material> material, std::string property, float to, float duration);
Tween floatProperty(MeshRenderer& renderer, std::string property, float to, float duration);
Tween color(std::shared_ptr<Material> material, Color to, float duration);
Tween fade(std::shared_ptr<Material> material, float to, float duration);
Tween fade(MeshRenderer& renderer, float to, float duration);

} // namespace tween
} // namespace engine
