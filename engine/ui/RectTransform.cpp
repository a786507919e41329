/*
 * Works out a rectangle from its parent's and writes the pivot's position to the transform.
 * Parents must be laid out before their children, whose placement starts from the parent's rect.
 * The parent's size and the written position are remembered for setSize and for noticing outside
 * moves.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"

namespace engine {

void RectTransform::worldCorners(glm::vec3 out[4]) const {
    const glm::mat4& m = transform().localToWorldMatrix();
    const glm::vec2 lo = rect_.min, hi = rect_.max();
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(corners[i], 0.0f, 1.0f));
}

void RectTransform::stretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

// Reverses the size sum in applyLayout, using the parent size last seen there or in setRootRect.
// Full-width anchors in a 300 wide parent need -100 to be 200 wide.
void RectTransform::setSize(glm::vec2 size) { sizeDelta = size - (anchorMax - anchorMin) * parentSize_; }

void RectTransform::applyLayout(const Rect& parent) {
    Transform& t = transform();
    // Someone moved the transform since we last placed it: carry the move into the anchored position.
    if (written_ && t.localPosition() != lastWritten_) {
        const glm::vec3 moved = t.localPosition() - lastWritten_;
        anchoredPosition += glm::vec2(moved);
    }
    parentSize_ = parent.size;
    const glm::vec2 lowAnchor = parent.min + anchorMin * parent.size;
    const glm::vec2 highAnchor = parent.min + anchorMax * parent.size;
    const glm::vec2 size = highAnchor - lowAnchor + sizeDelta;
    const glm::vec2 pivotAt = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
    rect_.size = size;
    rect_.min = -pivot * size;
    const glm::vec3 local(pivotAt, t.localPosition().z);
    if (local != t.localPosition()) t.setLocalPosition(local);
    // Without this record, layout's own move would be added to anchoredPosition next time.
    lastWritten_ = t.localPosition();
    written_ = true;
}

void RectTransform::setRootRect(glm::vec2 size) {
    parentSize_ = size;
    rect_.size = size;
    rect_.min = -pivot * size;
}

} // namespace engine
