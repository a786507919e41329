/*
 * Keeps a slider's number in range and converts it both ways: updateVisuals turns it into anchors
 * for the fill and handle, and a touch becomes a fraction of the track and then a value. Touches
 * go through setValue, so listeners hear of them.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

// The limits are sorted because minValue may be the larger one and std::clamp needs the low bound
// first. NaN becomes the low bound, since clamping would let it through.
float Slider::clampValue(float value) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float clamped = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    if (wholeNumbers) clamped = std::round(clamped);
    return clamped;
}

void Slider::setValue(float value) {
    const float clamped = clampValue(value);
    // Compared after clamping, so dragging past an end or within one whole-number step raises
    // nothing.
    if (clamped == value_) return;
    value_ = clamped;
    onValueChanged.raise(value_);
}

void Slider::setValueWithoutNotify(float value) { value_ = clampValue(value); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    // Reversed limits work too: with min 20 and max 10, a value of 15 gives -5 / -10 = 0.5.
    return math::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float normalized) { setValue(math::lerpUnclamped(minValue, maxValue, math::clamp01(normalized))); }

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        glm::vec2 lo = fill->anchorMin, hi = fill->anchorMax;
        // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis keeps
        // its anchors.
        lo[axis] = reversed ? 1.0f - t : 0.0f;
        hi[axis] = reversed ? 1.0f : t;
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 lo = handle->anchorMin, hi = handle->anchorMax;
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->setAnchors(lo, hi);
    }
}

void Slider::setFromScreenPoint(glm::vec2 screenPoint) {
    // The fill's parent is the track the value runs along; without a fill, the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* fill = fillRect.get(); fill && fill->transform().parent())
        track = fill->transform().parent()->gameObject().getComponent<RectTransform>();
    if (!track) track = gameObject().getComponent<RectTransform>();
    if (!track) return;
    const auto local = EventSystem::screenToLocal(*track, screenPoint);
    if (!local) return;
    const RectTransform::Rect& r = track->rect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    if (r.size[axis] <= 0) return;
    // On a track starting at -100 with size 200, local 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed.
    float t = ((*local)[axis] - r.min[axis]) / r.size[axis];
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::pointerDown(int fingerId, glm::vec2 screenPoint) {
    Selectable::pointerDown(fingerId, screenPoint);
    setFromScreenPoint(screenPoint);
}

void Slider::pointerDrag(int fingerId, glm::vec2 screenPoint) {
    // Other fingers are ignored while one holds the slider.
    if (fingerId == pressedBy_) setFromScreenPoint(screenPoint);
}

} // namespace engine
