/*
 * Ties a bar segment to the crosshair passing over it. Entering stores the segment in the
 * crosshair, brightens it and raises the event with its multiplier; leaving dims it. When the
 * player claims, the crosshair calls Shoot on the segment it holds.
 */
#include "Project/Finish/UIMultiplier.h"

#include "Project/Finish/UICrosshair.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WidgetTweens.h"

#include <charconv>

ENGINE_COMPONENT(UIMultiplier, "UIMultiplier");

namespace {
constexpr float kFade = 0.1f;
const glm::vec3 kTextPunch{0.3f, 0.3f, 0.3f};
} // namespace

void UIMultiplier::describe(engine::Fields<UIMultiplier>& f) {
    f.base<Quirn::Common::QuirnOnTrigger>();
    f.field("multiplier", &UIMultiplier::multiplier);
    f.field("image", &UIMultiplier::image);
    f.field("text", &UIMultiplier::text);
    f.method("Shoot", &UIMultiplier::Shoot);
}

std::string UIMultiplier::Label(float multiplier) {
    char buffer[32];
    // to_chars writes no terminating null, so the string must be cut at the end pointer it
    // returns.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, multiplier);
    return std::string(buffer, written.ptr);
}

void UIMultiplier::onCreate() {
    if (!image) image = gameObject().getComponent<engine::Image>();
    if (!text) text = gameObject().getComponentInChildren<engine::Text>(true);
}

void UIMultiplier::onStart() {
    if (text) text->setText(Label(multiplier) + "X");
}

void UIMultiplier::OnEnter2D(engine::GameObject& other) {
    QuirnOnTrigger::OnEnter2D(other);
    // OnExit2D does not clear this link, so a claim made between two segments fires the one
    // entered last.
    if (auto* crosshair = other.getComponentInParent<UICrosshair>()) crosshair->uiMultiplier = this;
    Highlight(1.0f, 1.0f);
    if (text) engine::tween::punchScale(text->transform(), kTextPunch, 0.2f, 6);
    uiMultiplierEvent.raise(multiplier);
}

void UIMultiplier::OnExit2D(engine::GameObject& other) {
    QuirnOnTrigger::OnExit2D(other);
    Highlight(0.5f, 0.7f);
}

void UIMultiplier::Highlight(float imageAlpha, float textAlpha) {
    if (image) engine::tween::fade(*image, imageAlpha, kFade);
    if (text) engine::tween::fade(*text, textAlpha, kFade);
}

void UIMultiplier::Shoot() {
    if (onEnterEffect) onEnterEffect->play();
    // The image vanishes at once while the label stays and punches twice as hard as on entry, 0.6
    // instead of 0.3.
    if (image) image->setEnabled(false);
    if (text) engine::tween::punchScale(text->transform(), kTextPunch * 2.0f, 0.4f, 8);
}
