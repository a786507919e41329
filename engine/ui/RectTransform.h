#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// A rectangle relative to the parent's rectangle: anchors (fractions of the parent), a pivot (fraction
// of its own size), a position of the pivot relative to the anchors and a size beyond the anchors' span.
// The UI system turns it into the object's Transform (local position, in the parent's canvas units);
// moving the Transform directly (a tween) moves the anchored position along with it.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // This rectangle in its own local space (origin at the pivot): x, y of the bottom-left corner, width, height.
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 size{0.0f};
        glm::vec2 max() const { return min + size; }
        glm::vec2 center() const { return min + size * 0.5f; }
        bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    };
    const Rect& rect() const { return rect_; }

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(glm::vec3 out[4]) const;

    void setAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent with no margin.
    void stretchToParent();
    void setSize(glm::vec2 size); // sets sizeDelta so the rectangle is `size` with the current anchors

    // Places the rectangle in `parent` (the parent's rect in its own local space) and writes the Transform.
    void applyLayout(const Rect& parent);
    // Takes a rectangle given directly (canvas roots) and writes nothing to the Transform.
    void setRootRect(glm::vec2 size);

    std::string typeName() const override { return "RectTransform"; }

private:
    Rect rect_;
    glm::vec2 parentSize_{0.0f};
    glm::vec3 lastWritten_{0.0f};
    bool written_ = false;
};
void describeType(Fields<RectTransform>& fields); // in UiRegistration.cpp

} // namespace engine
