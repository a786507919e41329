/*
 * Drains SDL's event queue and passes mouse and finger input to a TouchFeed in one shared pixel
 * space. pump() hands events to handle(), which converts positions and uses the finger map and the
 * mouse flag to tell which touches are live. Moves and lifts without a live press are dropped,
 * which is what makes cancelling on focus loss stick.
 */
#include "engine/platform/EventPump.h"

#include "engine/input/Input.h"
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

EventPump::EventPump(Window& window, TouchFeed& feed) : window_(window), feed_(feed) {
    const glm::ivec2 size = window_.drawableSize();
    // Set here because a window that is never resized may send no size event.
    Input::setScreenSize(size.x, size.y);
}

bool EventPump::pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(&event);
    // The quit flag is never cleared, so later calls keep returning false.
    return !quit_;
}

// Mouse positions are in window units, which differ from pixels on high-density screens, and y
// runs down. In an 800x600 window with 1600x1200 pixels, (100, 50) becomes (200, 1100). A
// zero-sized window uses scale 1 to avoid dividing by zero.
glm::vec2 EventPump::fromWindow(float x, float y) const {
    const glm::vec2 window(window_.size()), drawable(window_.drawableSize());
    const glm::vec2 scale = window.x > 0 && window.y > 0 ? drawable / window : glm::vec2(1.0f);
    return {x * scale.x, drawable.y - y * scale.y};
}

// SDL gives finger positions from 0 to 1 with y down: (0.25, 0.25) on 1600x1200 becomes (400,
// 900).
glm::vec2 EventPump::fromNormalised(float x, float y) const {
    const glm::vec2 drawable(window_.drawableSize());
    return {x * drawable.x, (1.0f - y) * drawable.y};
}

// A known finger keeps its id; a new one takes the lowest free number, so with 1 and 3 held it
// gets 2. The search starts at 1 because 0 is the mouse.
int EventPump::fingerIdFor(FingerKey key) {
    if (const auto found = fingers_.find(key); found != fingers_.end()) return found->second;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    fingers_[key] = id;
    return id;
}

// Whatever was held is let go without a lift: a button held when the window lost focus is not clicked.
void EventPump::loseFocus() {
    feed_.cancelAll();
    // Forgetting the fingers makes their later moves and lifts find no entry, so a cancelled touch
    // cannot come back.
    fingers_.clear();
    mouseDown_ = false;
}

void EventPump::handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_KEYDOWN:
        // SDLK_AC_BACK is the back button on Android.
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            // Read from the window, since the event carries window units and touches are in
            // drawable pixels.
            const glm::ivec2 size = window_.drawableSize();
            Input::setScreenSize(size.x, size.y);
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) loseFocus();
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; taking those would count one finger twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        feed_.press(0, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        mouseDown_ = true;
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        feed_.move(0, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        // Without the flag, a button let go after focus loss would release a touch that was
        // already cancelled.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        feed_.release(0, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        mouseDown_ = false;
        break;
    case SDL_FINGERDOWN:
        // The reverse case: touch events SDL makes from the mouse.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        feed_.press(fingerIdFor({e.tfinger.touchId, e.tfinger.fingerId}), fromNormalised(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Looks up without adding, unlike fingerIdFor(), so a move alone never starts a touch.
        if (const auto found = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId}); found != fingers_.end())
            feed_.move(found->second, fromNormalised(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        if (const auto found = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId}); found != fingers_.end()) {
            feed_.release(found->second, fromNormalised(e.tfinger.x, e.tfinger.y));
            // Erased after the release, which still needs the id; the number is then free for the
            // next finger.
            fingers_.erase(found);
        }
        break;
    default:
        break;
    }
}

} // namespace engine
