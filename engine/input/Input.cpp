/*
 * Holds the touches, multi-touch switch and screen size in one process-wide state that the static
 * functions read and write. A new list replaces the previous one whole, so queries between two
 * setTouches() calls see the same touches.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

struct InputState {
    std::vector<Touch> touches;
    bool multiTouch = true;
    int width = 540;
    int height = 960;
};

// Built on first use, so calls made during static initialization elsewhere still find it ready.
InputState& state() {
    static InputState instance;
    return instance;
}

} // namespace

const std::vector<Touch>& Input::touches() { return state().touches; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

const Touch& Input::getTouch(int index) {
    const auto& touches = state().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) throw std::out_of_range("no touch at that index");
    return touches[static_cast<std::size_t>(index)];
}

bool Input::multiTouchEnabled() { return state().multiTouch; }

void Input::setMultiTouchEnabled(bool enabled) { state().multiTouch = enabled; }

// The primary touch is simply the first in the list. TouchFeed lists fingers by ascending id, so a
// new finger 1 does not count here while finger 0 is held.
bool Input::primaryPressedThisFrame() {
    const auto& touches = state().touches;
    return !touches.empty() && touches.front().phase == TouchPhase::Began;
}

// With no touches this gives (0,0), which is also a real corner of the screen; check touchCount()
// to tell them apart.
glm::vec2 Input::primaryPosition() {
    const auto& touches = state().touches;
    return touches.empty() ? glm::vec2(0.0f) : touches.front().position;
}

int Input::screenWidth() { return state().width; }

int Input::screenHeight() { return state().height; }

void Input::setScreenSize(int width, int height) {
    state().width = std::max(1, width);
    state().height = std::max(1, height);
}

void Input::setTouches(std::vector<Touch> touches) {
    // Trimming happens on publishing, so switching multi-touch off leaves the current list as it
    // is until the next one.
    if (!state().multiTouch && touches.size() > 1) touches.resize(1);
    state().touches = std::move(touches);
}

} // namespace engine
