#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

// Colours a target graphic is tinted with in each state (multiplied with its own colour).
struct ColorTints {
    Color normal = Color::white();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};
void describeType(Fields<ColorTints>& fields); // in UiRegistration.cpp

// Something a touch can operate: it has an interactable flag (and obeys the canvas groups above it)
// and tints its target graphic while pressed or disabled.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // empty: the graphic on this object
    ColorTints colors;

    // Interactable itself and not switched off by a canvas group above it.
    bool isInteractable() const;
    bool isPressed() const { return pressedBy_ >= 0; }

    // Called by the UI system.
    virtual void pointerDown(int fingerId, glm::vec2 screenPoint) { pressedBy_ = fingerId; }
    virtual void pointerDrag(int fingerId, glm::vec2 screenPoint) {}
    virtual void pointerUp(int fingerId, glm::vec2 screenPoint, bool overThis) { pressedBy_ = -1; }
    void pointerCancel() { pressedBy_ = -1; }
    void updateTint();

protected:
    void onDisable() override;
    Graphic* target() const;

    int pressedBy_ = -1;
};
void describeType(Fields<Selectable>& fields); // in UiRegistration.cpp

} // namespace engine
