#pragma once
#include "engine/input/TouchFeed.h"

#include <cstdint>
#include <map>
#include <utility>

namespace engine {

class Window;

// Turns SDL events into touches: the left mouse button is finger 0, each touch-screen finger gets the
// next free id from 1. Positions are pixels with the origin at the bottom-left. A resize updates
// Input's screen size. Losing focus cancels every touch (no lift, so nothing is clicked).
class EventPump {
public:
    EventPump(Window& window, TouchFeed& feed);

    // Handles every pending event; false once the user asked to quit (window closed, Escape).
    bool pump();
    bool quitRequested() const { return quit_; }

private:
    struct FingerKey {
        std::int64_t device;
        std::int64_t finger;
        auto operator<=>(const FingerKey&) const = default;
    };

    void handle(const void* event);
    void loseFocus();
    glm::vec2 fromWindow(float x, float y) const;
    glm::vec2 fromNormalised(float x, float y) const;
    int fingerIdFor(FingerKey key);

    Window& window_;
    TouchFeed& feed_;
    std::map<FingerKey, int> fingers_;
    bool mouseDown_ = false;
    bool quit_ = false;
};

} // namespace engine
