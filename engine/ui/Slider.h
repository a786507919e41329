#pragma once
#include "engine/content/DescribeType.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENGINE_ENUM(SliderDirection, {{"LeftToRight", SliderDirection::LeftToRight},
                              {"RightToLeft", SliderDirection::RightToLeft},
                              {"BottomToTop", SliderDirection::BottomToTop},
                              {"TopToBottom", SliderDirection::TopToBottom}});

// A value between min and max shown by a fill rectangle (its anchors span the filled part of its
// parent) and set by dragging across the slider when interactable.
class Slider final : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); raises onValueChanged when it changes.
    void setValue(float value);
    // Sets without raising onValueChanged.
    void setValueWithoutNotify(float value);
    float normalizedValue() const;
    void setNormalizedValue(float normalized);

    // Moves the fill and handle rectangles to show the value (the UI system calls it before layout).
    void updateVisuals();

    void pointerDown(int fingerId, glm::vec2 screenPoint) override;
    void pointerDrag(int fingerId, glm::vec2 screenPoint) override;

    std::string typeName() const override { return "Slider"; }

private:
    float clampValue(float value) const;
    void setFromScreenPoint(glm::vec2 screenPoint);

    float value_ = 0.0f;
};
void describeType(Fields<Slider>& fields); // in UiRegistration.cpp

} // namespace engine
