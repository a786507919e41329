/*
 * Turns widget, camera and material properties into value tweens by wrapping a getter and a setter
 * lambda and handing both to tween::to, which takes the value type from the getter. Forms taking a
 * component capture a raw pointer and name that component as the tween's target, so the two must
 * stay together. Forms taking a shared material capture the pointer itself and set no target.
 */
#include "engine/tween/WidgetTweens.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace engine::tween {
namespace {

// The widget is reached only while it lives: the tween checks its target before every step.
template <class W> Tween alphaOf(W& widget, float to, float duration) {
    // Both lambdas outlive this call and hold a plain pointer, so the target set below is what
    // keeps them off a destroyed widget.
    W* target = &widget;
    // Only the alpha is written, so red, green and blue set by other code meanwhile survive.
    // Fading from 1 to 0 writes 1 + (0 - 1) × 0.25 = 0.75 at an eased progress of 0.25.
    return tween::to([target] { return target->color.a; }, [target](float a) { target->color.a = a; }, to, duration)
        .target(widget);
}

// Writes all four channels including alpha, so when it runs beside a fade of the same widget,
// whichever setter runs last in a step decides the alpha.
template <class W> Tween colorOf(W& widget, Color to, float duration) {
    W* target = &widget;
    return tween::to([target] { return target->color; }, [target](Color c) { target->color = c; }, to, duration)
        .target(widget);
}

} // namespace

Tween fade(Graphic& graphic, float to, float duration) { return alphaOf(graphic, to, duration); }
Tween fade(SpriteRenderer& sprite, float to, float duration) { return alphaOf(sprite, to, duration); }
Tween fade(TextMesh3D& text, float to, float duration) { return alphaOf(text, to, duration); }

Tween fade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* target = &group;
    // Changes just the group's own field; the graphics below pick it up through
    // CanvasGroup::combinedAlpha.
    return tween::to([target] { return target->alpha; }, [target](float a) { target->alpha = a; }, to, duration)
        .target(group);
}

Tween color(Graphic& graphic, Color to, float duration) { return colorOf(graphic, to, duration); }
Tween color(SpriteRenderer& sprite, Color to, float duration) { return colorOf(sprite, to, duration); }
Tween color(TextMesh3D& text, Color to, float duration) { return colorOf(text, to, duration); }

Tween fillAmount(Image& image, float to, float duration) {
    Image* target = &image;
    return tween::to([target] { return target->fillAmount(); }, [target](float f) { target->setFillAmount(f); }, to,
                     duration)
        .target(image);
}

Tween value(Slider& slider, float to, float duration) {
    Slider* target = &slider;
    return tween::to([target] { return target->value(); }, [target](float v) { target->setValue(v); }, to, duration)
        .target(slider);
}

Tween fieldOfView(Camera& camera, float to, float duration) {
    Camera* target = &camera;
    return tween::to([target] { return target->fieldOfView; }, [target](float f) { target->fieldOfView = f; }, to,
                     duration)
        .target(camera);
}

Tween floatProperty(std::shared_ptr<Material> material, std::string property, float to, float duration) {
    // A null material yields a default-constructed Tween, and no value tween is created.
    if (!material) return {};
    // Each lambda owns a copy of the property name and a share of the material, so neither depends
    // on the caller's variables.
    return tween::to([material, property] { return material->getFloat(property); },
                     [material, property](float v) { material->setFloat(property, v); }, to, duration);
}

// The renderer's material is looked up at every step: it may be swapped while the tween runs.
Tween floatProperty(MeshRenderer& renderer, std::string property, float to, float duration) {
    MeshRenderer* target = &renderer;
    // The start value is read once, when the tween starts up. After a swap the new material
    // carries on from the old one's numbers: halfway from 0 to 1 it is set to 0.5, whatever it
    // held before.
    return tween::to([target, property] { return target->material().getFloat(property); },
                     [target, property](float v) { target->material().setFloat(property, v); }, to, duration)
        .target(renderer);
}

Tween color(std::shared_ptr<Material> material, Color to, float duration) {
    if (!material) return {};
    return tween::to([material] { return material->color; }, [material](Color c) { material->color = c; }, to,
                     duration);
}

Tween fade(std::shared_ptr<Material> material, float to, float duration) {
    if (!material) return {};
    return tween::to([material] { return material->color.a; }, [material](float a) { material->color.a = a; }, to,
                     duration);
}

Tween fade(MeshRenderer& renderer, float to, float duration) {
    MeshRenderer* target = &renderer;
    // Captures the renderer, not its material, so a material swapped in midway receives the
    // remaining steps.
    return tween::to([target] { return target->material().color.a; },
                     [target](float a) { target->material().color.a = a; }, to, duration)
        .target(renderer);
}

} // namespace engine::tween
