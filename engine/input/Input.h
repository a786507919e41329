#pragma once
#include <glm/glm.hpp>

#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};      // pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f}; // pixels moved since the last frame
};

// The touch list of the current frame. The mouse is finger 0; touch screens add more fingers;
// a script or the autoplay bot can feed the same list.
class Input {
public:
    static const std::vector<Touch>& touches();
    static int touchCount();
    static const Touch& getTouch(int index);
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);
    // The primary pointer went down this frame (mouse button 0 or the first finger).
    static bool primaryPressedThisFrame();
    static glm::vec2 primaryPosition();

    static int screenWidth();
    static int screenHeight();
    static void setScreenSize(int width, int height);

    // Publishes the list for the coming frame (the platform or a feed calls this once per frame).
    static void setTouches(std::vector<Touch> touches);
};

} // namespace engine
