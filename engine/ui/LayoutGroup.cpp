/*
 * Lines up child rectangles by rewriting their anchors, size and anchored position. The transforms
 * are left alone, so children move only when applyLayout next runs on them. Measuring and placing
 * use the same child list, which keeps the block's length and the positions in agreement.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {

namespace {

// Children skipped here take up neither length nor a spacing gap.
std::vector<RectTransform*> activeChildren(const RectTransform& self) {
    std::vector<RectTransform*> children;
    for (Transform* child : self.transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (RectTransform* rect = child->gameObject().getComponent<RectTransform>()) children.push_back(rect);
    }
    return children;
}

} // namespace

float LayoutGroup::contentLength(const RectTransform& self) const {
    const std::vector<RectTransform*> children = activeChildren(self);
    float length = vertical_ ? padding.top + padding.bottom : padding.left + padding.right;
    for (std::size_t i = 0; i < children.size(); ++i) {
        length += vertical_ ? children[i]->sizeDelta.y : children[i]->sizeDelta.x;
        // Gaps fall only between children: three of length 40 with spacing 10 and no padding make
        // 140.
        if (i > 0) length += spacing;
    }
    return length;
}

void LayoutGroup::arrange(RectTransform& self) {
    const std::vector<RectTransform*> children = activeChildren(self);
    if (fitContent) {
        const float length = contentLength(self);
        if (vertical_) self.sizeDelta.y = length;
        else self.sizeDelta.x = length;
    }
    // This is the size from the last layout; a sizeDelta set just above reaches rect() when
    // applyLayout runs on this rectangle.
    const glm::vec2 size = self.rect().size;
    const glm::vec2 inner(size.x - padding.left - padding.right, size.y - padding.top - padding.bottom);
    const float used = contentLength(self) - (vertical_ ? padding.top + padding.bottom : padding.left + padding.right);
    // An alignment value of 5 splits into column 2 and row 1: right, middle.
    const int column = static_cast<int>(childAlignment) % 3; // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(childAlignment) / 3;    // 0 upper, 1 middle, 2 lower

    // Start of the block along the axis, measured from the top (vertical) or the left (horizontal).
    const float free = (vertical_ ? inner.y : inner.x) - used;
    const int along = vertical_ ? row : column;
    // When the children are longer than the room, free is negative: centring overflows both ends
    // equally, end alignment overflows at the start.
    float cursor = along == 0 ? 0.0f : along == 1 ? free * 0.5f : free;

    for (RectTransform* child : children) {
        glm::vec2 childSize = child->sizeDelta;
        if (vertical_ && controlChildWidth) childSize.x = inner.x;
        if (!vertical_ && controlChildHeight) childSize.y = inner.y;
        // Anchored at the parent's top-left corner so positions read from there.
        child->anchorMin = child->anchorMax = glm::vec2(0.0f, 1.0f);
        child->sizeDelta = childSize;
        glm::vec2 topLeft;
        if (vertical_) {
            const float across = inner.x - childSize.x;
            const float x = padding.left + (column == 0 ? 0.0f : column == 1 ? across * 0.5f : across);
            topLeft = {x, -(padding.top + cursor)};
            cursor += childSize.y + spacing;
        } else {
            const float across = inner.y - childSize.y;
            const float y = padding.top + (row == 0 ? 0.0f : row == 1 ? across * 0.5f : across);
            topLeft = {padding.left + cursor, -y};
            cursor += childSize.x + spacing;
        }
        // The anchored position places the pivot, not the corner. A 100 by 40 child with a central
        // pivot is shifted by (50, -20); y is negative because it runs down from the parent's top.
        child->anchoredPosition = topLeft + glm::vec2(child->pivot.x * childSize.x, -(1.0f - child->pivot.y) * childSize.y);
    }
}

} // namespace engine
