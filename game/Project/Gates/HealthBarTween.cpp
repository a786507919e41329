/*
 * Runs two tweens side by side, one for the slider's value and one for its fill colour. Both go
 * through Refs, since the bar can be destroyed while they run, as a finished GateBlock does with
 * its own.
 */
#include "Project/Gates/HealthBarTween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

void TweenHealthBar(engine::Slider& slider, float value) {
    engine::Ref<engine::Slider> bar = slider;
    engine::tween::to([bar] { return bar ? bar->value() : 0.0f; },
                      [bar](float v) {
                          if (bar) bar->setValueWithoutNotify(v);
                      },
                      value, 0.35f)
        .target(slider);
    // Without a fill image the value still moves; only the flash is left out.
    if (!slider.fillRect) return;
    auto* fill = slider.fillRect->gameObject().getComponent<engine::Image>();
    if (!fill) return;
    engine::Ref<engine::Image> image = fill;
    auto colour = [image] { return image ? image->color : engine::Color::white(); };
    auto paint = [image](engine::Color c) {
        if (image) image->color = c;
    };
    engine::tween::sequence()
        .append(engine::tween::to(colour, paint, engine::Color::red(), 0.1f).target(*fill))
        .append(engine::tween::to(colour, paint, engine::Color::green(), 0.1f).target(*fill));
}
