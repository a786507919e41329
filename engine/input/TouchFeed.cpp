#include "engine/input/TouchFeed.h"

namespace engine {

void TouchFeed::press(int fingerId, glm::vec2 position) {
    Finger& finger = fingers_[fingerId];
    finger = Finger{};
    finger.position = position;
    finger.lastReported = position;
    finger.began = true;
}

void TouchFeed::move(int fingerId, glm::vec2 position) {
    const auto found = fingers_.find(fingerId);
    if (found == fingers_.end()) return;
    found->second.position = position;
}

void TouchFeed::release(int fingerId, glm::vec2 position) {
    const auto found = fingers_.find(fingerId);
    if (found == fingers_.end()) return;
    found->second.position = position;
    found->second.ended = true;
}

void TouchFeed::release(int fingerId) {
    const auto found = fingers_.find(fingerId);
    if (found != fingers_.end()) found->second.ended = true;
}

void TouchFeed::cancelAll() {
    for (auto& [id, finger] : fingers_) finger.canceled = true;
}

bool TouchFeed::isDown(int fingerId) const {
    const auto found = fingers_.find(fingerId);
    return found != fingers_.end() && !found->second.ended && !found->second.canceled;
}

void TouchFeed::publishFrame() {
    std::vector<Touch> touches;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Finger& finger = it->second;
        Touch touch;
        touch.fingerId = it->first;
        touch.position = finger.position;
        touch.deltaPosition = finger.began ? glm::vec2(0.0f) : finger.position - finger.lastReported;
        if (finger.canceled)
            touch.phase = TouchPhase::Canceled;
        else if (finger.began)
            touch.phase = TouchPhase::Began; // a press and release within one frame still shows the press
        else if (finger.ended)
            touch.phase = TouchPhase::Ended;
        else
            touch.phase = touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        touches.push_back(touch);
        finger.lastReported = finger.position;
        const bool gone = (finger.ended && !finger.began) || finger.canceled;
        finger.began = false;
        it = gone ? fingers_.erase(it) : std::next(it);
    }
    Input::setTouches(std::move(touches));
}

} // namespace engine
