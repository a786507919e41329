#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    return gameObject().getComponent<RectTransform>();
}

glm::vec2 ScrollRect::scrollRange() const {
    const RectTransform* view = viewRect();
    const RectTransform* moving = content.get();
    if (!view || !moving) return glm::vec2(0.0f);
    return glm::max(moving->rect().size - view->rect().size, glm::vec2(0.0f));
}

void ScrollRect::beginDrag(int fingerId) {
    draggedBy_ = fingerId;
    dragged_ = 0;
}

bool ScrollRect::drag(int fingerId, glm::vec2 deltaPixels) {
    if (fingerId != draggedBy_ || !content) return false;
    RectTransform& moving = *content;
    dragged_ += glm::length(deltaPixels);
    // Pixels to the content's parent units.
    const glm::vec3 scale = moving.transform().parent() ? moving.transform().parent()->lossyScale() : glm::vec3(1.0f);
    glm::vec2 delta(scale.x != 0 ? deltaPixels.x / scale.x : 0.0f, scale.y != 0 ? deltaPixels.y / scale.y : 0.0f);
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // Moving the transform is enough: layout carries the move into the anchored position.
    Transform& t = moving.transform();
    t.setLocalPosition(t.localPosition() + glm::vec3(delta, 0.0f));
    clampContent();
    return dragged_ >= dragThreshold;
}

void ScrollRect::endDrag(int fingerId) {
    if (fingerId == draggedBy_) draggedBy_ = -1;
}

// The content is a child of the viewport. At the start its left and top edges meet the viewport's;
// scrolling moves it left (to see more on the right) or up (to see further down) by up to the range.
void ScrollRect::clampContent() {
    if (!content) return;
    RectTransform& moving = *content;
    const RectTransform* view = viewRect();
    if (!view) return;
    const glm::vec2 range = scrollRange();
    // Offsets of the content's edges from the viewport's edges, in the content's parent units.
    const glm::vec2 viewMin = view->rect().min, viewMax = view->rect().max();
    const glm::vec3 contentPosition = moving.transform().localPosition();
    const glm::vec2 contentMin = glm::vec2(contentPosition) + moving.rect().min;
    const glm::vec2 contentMax = glm::vec2(contentPosition) + moving.rect().max();
    glm::vec2 correction(0.0f);
    // x: the content's left edge may go left of the viewport's left by up to the range.
    if (range.x <= 0) correction.x = viewMin.x - contentMin.x;
    else correction.x = std::clamp(contentMin.x, viewMin.x - range.x, viewMin.x) - contentMin.x;
    // y: the content's top edge may rise above the viewport's top by up to the range.
    if (range.y <= 0) correction.y = viewMax.y - contentMax.y;
    else correction.y = std::clamp(contentMax.y, viewMax.y, viewMax.y + range.y) - contentMax.y;
    if (!horizontal) correction.x = 0;
    if (!vertical) correction.y = 0;
    if (correction != glm::vec2(0.0f)) {
        Transform& t = moving.transform();
        t.setLocalPosition(t.localPosition() + glm::vec3(correction, 0.0f));
    }
}

glm::vec2 ScrollRect::normalizedPosition() const {
    if (!content || !viewRect()) return glm::vec2(0.0f);
    const glm::vec2 range = scrollRange();
    const RectTransform& moving = *content;
    const glm::vec3 p = moving.transform().localPosition();
    const float left = p.x + moving.rect().min.x, top = p.y + moving.rect().max().y;
    const glm::vec2 viewMin = viewRect()->rect().min, viewMax = viewRect()->rect().max();
    return {range.x > 0 ? math::clamp01((viewMin.x - left) / range.x) : 0.0f,
            range.y > 0 ? math::clamp01((top - viewMax.y) / range.y) : 0.0f};
}

void ScrollRect::setNormalizedPosition(glm::vec2 position) {
    if (!content) return;
    const glm::vec2 now = normalizedPosition(), range = scrollRange();
    const glm::vec2 delta((position.x - now.x) * -range.x, (position.y - now.y) * range.y);
    Transform& t = content->transform();
    t.setLocalPosition(t.localPosition() + glm::vec3(delta, 0.0f));
}

} // namespace engine
