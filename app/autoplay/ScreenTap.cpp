/*
 * Turns a UI object into a pixel to press, checks what would take the press there, and presses it
 * with the bot's finger. A tap spans two calls: tapWhenRead presses and remembers the spot, and a
 * later lift releases at that same spot even if the target has moved.
 */
#include "app/autoplay/ScreenTap.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace autoplay {

glm::vec2 screenCentre(const engine::GameObject& object) {
    glm::vec3 corners[4];
    object.getComponent<engine::RectTransform>()->worldCorners(corners);
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

bool tappable(const engine::GameObject& object) {
    const std::vector<engine::Graphic*> under = engine::EventSystem::raycastAll(screenCentre(object));
    if (under.empty()) return false;
    // Climbs from the topmost hit, because a button may be hit through a child graphic.
    for (const engine::Transform* at = &under.front()->transform(); at; at = at->parent())
        if (&at->gameObject() == &object) return true;
    return false;
}

bool TapFinger::lift(engine::TouchFeed& feed) {
    if (!down_) return false;
    feed.release(finger_, at_);
    down_ = false;
    return true;
}

bool TapFinger::tapWhenRead(double time, engine::TouchFeed& feed, engine::Rng& rng, const engine::GameObject& target) {
    // The delay is drawn once and kept until the press or forget, not redrawn each frame: a range
    // of 0.5 to 1 first asked at time 10 presses between 10.5 and 11.
    if (!actAt_) actAt_ = time + rng.range(readLow_, readHigh_);
    if (time < *actAt_) return false;
    at_ = screenCentre(target);
    feed.press(finger_, at_);
    down_ = true;
    actAt_.reset();
    return true;
}

} // namespace autoplay
