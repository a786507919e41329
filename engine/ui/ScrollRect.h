#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;

// A scroll view: dragging inside the viewport moves the content rectangle, kept so that the content
// never uncovers the viewport (content smaller than the viewport stays at its start). A drag that
// moves past a few pixels takes the touch away from buttons under it. The viewport is a mask: what
// lies inside it is drawn and hit only within its rectangle.
class ScrollRect final : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // empty: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    float dragThreshold = 10.0f; // pixels

    // 0 at the start (top or left) … 1 at the end, per axis.
    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 position);

    // Called by the UI system; `deltaPixels` is the touch's movement this frame.
    void beginDrag(int fingerId);
    // True once the drag counts as scrolling.
    bool drag(int fingerId, glm::vec2 deltaPixels);
    void endDrag(int fingerId);
    bool isDragging() const { return draggedBy_ >= 0; }
    // Keeps the content inside its limits (after layout).
    void clampContent();
    // The viewport's rectangle (this object's when no viewport is set).
    RectTransform* viewRect() const;

    std::string typeName() const override { return "ScrollRect"; }

private:
    // Room the content has to move, per axis, in the content's parent units.
    glm::vec2 scrollRange() const;

    int draggedBy_ = -1;
    float dragged_ = 0;
};
void describeType(Fields<ScrollRect>& fields); // in UiRegistration.cpp

} // namespace engine
