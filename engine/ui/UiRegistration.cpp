// What scene documents can say about the UI widgets. Descriptions are kept here so the widgets'
// headers stay free of content code.
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnimationPlayer.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {


// The quoted strings are the keys scene documents use, so changing one breaks documents that hold
// the old key, while a C++ member can be renamed freely.
void describeType(Fields<Canvas>& f) {
    f.field("renderMode", &Canvas::renderMode);
    f.field("worldCamera", &Canvas::worldCamera);
    f.field("sortingOrder", &Canvas::sortingOrder);
    f.field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
    f.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

// These are the inputs of placement; the resulting rectangle is worked out during layout and has
// no key. For a world-space root canvas, sizeDelta is the whole size.
void describeType(Fields<RectTransform>& f) {
    f.field("anchorMin", &RectTransform::anchorMin);
    f.field("anchorMax", &RectTransform::anchorMax);
    f.field("pivot", &RectTransform::pivot);
    f.field("anchoredPosition", &RectTransform::anchoredPosition);
    f.field("sizeDelta", &RectTransform::sizeDelta);
}

// Graphic is not registered below; Image and Text take in these keys through base.
void describeType(Fields<Graphic>& f) {
    f.field("color", &Graphic::color);
    f.field("raycastTarget", &Graphic::raycastTarget);
}

void describeType(Fields<Image>& f) {
    f.base<Graphic>();
    f.field("sprite", &Image::sprite);
    // "type" names the component in a document, so the image type goes by another key.
    f.field("imageType", &Image::type);
    f.field("fillMethod", &Image::fillMethod);
    f.field("fillOrigin", &Image::fillOrigin);
    f.field("fillClockwise", &Image::fillClockwise);
    f.field("preserveAspect", &Image::preserveAspect);
    // The limits 0 and 10 belong to the key; code that assigns the member directly bypasses them.
    f.field("irisHole", &Image::irisHole, Range{0, 10});
    // Goes through the getter and setter instead of a member pointer, so whatever the setter does
    // also applies to values from a document.
    f.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

// The font has no key here, so text described by a document has a null font, and draws with the
// default one, until code sets it.
void describeType(Fields<Text>& f) {
    f.base<Graphic>();
    f.field("text", &Text::text);
    f.field("fontSize", &Text::fontSize, Range{1, 2000});
    f.field("alignment", &Text::alignment);
    f.field("wrap", &Text::wrap);
    f.field("lineSpacing", &Text::lineSpacing);
    f.field("richText", &Text::richText);
}

// A plain value, not a component: it is reached through the colors key of Selectable.
void describeType(Fields<ColorTints>& f) {
    f.field("normal", &ColorTints::normal);
    f.field("pressed", &ColorTints::pressed);
    f.field("disabled", &ColorTints::disabled);
}

// The finger holding the control is run-time state and is left out.
void describeType(Fields<Selectable>& f) {
    f.field("interactable", &Selectable::interactable);
    f.field("targetGraphic", &Selectable::targetGraphic);
    f.field("colors", &Selectable::colors);
}

void describeType(Fields<Button>& f) {
    f.base<Selectable>();
    f.field("onClick", &Button::onClick);
}

// onValueChanged has no key, unlike the onClick of Button.
void describeType(Fields<Slider>& f) {
    f.base<Selectable>();
    f.field("minValue", &Slider::minValue);
    f.field("maxValue", &Slider::maxValue);
    f.field("wholeNumbers", &Slider::wholeNumbers);
    f.field("direction", &Slider::direction);
    f.field("fillRect", &Slider::fillRect);
    f.field("handleRect", &Slider::handleRect);
    // The setter clamps against the limits held at that moment, so they need to be in place first:
    // with the default maximum of 1, a value of 5 meant for a maximum of 10 would be cut to 1. It
    // raises no event, so loading does not call listeners.
    f.property("value", &Slider::value, &Slider::setValueWithoutNotify);
}

void describeType(Fields<CanvasGroup>& f) {
    f.field("alpha", &CanvasGroup::alpha);
    f.field("interactable", &CanvasGroup::interactable);
    f.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Also a plain value, used by the padding key of LayoutGroup.
void describeType(Fields<Padding>& f) {
    f.field("left", &Padding::left);
    f.field("right", &Padding::right);
    f.field("top", &Padding::top);
    f.field("bottom", &Padding::bottom);
}

void describeType(Fields<LayoutGroup>& f) {
    f.field("padding", &LayoutGroup::padding);
    f.field("spacing", &LayoutGroup::spacing);
    f.field("childAlignment", &LayoutGroup::childAlignment);
    f.field("controlChildWidth", &LayoutGroup::controlChildWidth);
    f.field("controlChildHeight", &LayoutGroup::controlChildHeight);
    // When set, UiSystem arranges the group twice in one pass, since its own size may change.
    f.field("fitContent", &LayoutGroup::fitContent);
}

// Both groups add no keys of their own.
void describeType(Fields<VerticalLayoutGroup>& f) { f.base<LayoutGroup>(); }
void describeType(Fields<HorizontalLayoutGroup>& f) { f.base<LayoutGroup>(); }

void describeType(Fields<ScrollRect>& f) {
    f.field("content", &ScrollRect::content);
    f.field("viewport", &ScrollRect::viewport);
    f.field("horizontal", &ScrollRect::horizontal);
    f.field("vertical", &ScrollRect::vertical);
    f.field("dragThreshold", &ScrollRect::dragThreshold);
}

// Describes a call, not data: the public name is ShowText, with a capital, while the C++ method is
// showText.
void describeType(Fields<TextAnimationPlayer>& f) { f.method("ShowText", &TextAnimationPlayer::showText); }

// Has no keys; the cast only marks the parameter as used.
void describeType(Fields<EventSystem>& f) { (void)f; }

} // namespace engine

// The quoted name is the one a document gives as the component's type. These lines stand outside
// the namespace, hence the full names.
ENGINE_COMPONENT(engine::Canvas, "Canvas");
ENGINE_COMPONENT(engine::RectTransform, "RectTransform");
ENGINE_COMPONENT(engine::Image, "Image");
ENGINE_COMPONENT(engine::Text, "Text");
ENGINE_COMPONENT(engine::Button, "Button");
ENGINE_COMPONENT(engine::Slider, "Slider");
ENGINE_COMPONENT(engine::CanvasGroup, "CanvasGroup");
ENGINE_COMPONENT(engine::VerticalLayoutGroup, "VerticalLayoutGroup");
ENGINE_COMPONENT(engine::HorizontalLayoutGroup, "HorizontalLayoutGroup");
ENGINE_COMPONENT(engine::ScrollRect, "ScrollRect");
ENGINE_COMPONENT(engine::TextAnimationPlayer, "TextAnimationPlayer");
ENGINE_COMPONENT(engine::EventSystem, "EventSystem");
