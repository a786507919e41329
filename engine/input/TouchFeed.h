#pragma once
#include "engine/input/Input.h"

#include <map>

namespace engine {

// Turns pointer states (down / move / up per finger) into each frame's touch list with phases
// and per-frame movement, the way a touch screen reports them.
class TouchFeed {
public:
    void press(int fingerId, glm::vec2 position);
    void move(int fingerId, glm::vec2 position);
    void release(int fingerId, glm::vec2 position);
    void release(int fingerId); // where the finger is
    void cancelAll();
    bool isDown(int fingerId) const;

    // Builds this frame's list and publishes it through Input::setTouches.
    void publishFrame();

private:
    struct Finger {
        glm::vec2 position{0.0f};
        glm::vec2 lastReported{0.0f};
        bool began = false;
        bool ended = false;
        bool canceled = false;
    };
    std::map<int, Finger> fingers_;
};

} // namespace engine
