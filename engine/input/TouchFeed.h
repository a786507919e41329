#pragma once
#include "engine/input/Input.h"

#include <deque>
#include <map>

namespace engine {

// Turns pointer states (down / move / up per finger) into each frame's touch list with phases
// and per-frame movement, the way a touch screen reports them. A finger appears once per frame;
// a contact that begins and ends within one frame shows as began, then ended the next frame, and
// a new press of a finger whose lift is not yet reported waits for that lift, so taps never merge.
class TouchFeed {
public:
    void press(int fingerId, glm::vec2 position);
    void move(int fingerId, glm::vec2 position);
    void release(int fingerId, glm::vec2 position);
    void release(int fingerId); // where the finger is
    // Every finger is let go without a lift (focus lost): reported as cancelled, then gone.
    void cancelAll();
    bool isDown(int fingerId) const;

    // Builds this frame's list and publishes it through Input::setTouches.
    void publishFrame();

private:
    // One contact of a finger, from its press to its lift.
    struct Contact {
        glm::vec2 position{0.0f};
        glm::vec2 lastReported{0.0f};
        bool began = false; // pressed, not reported yet
        bool ended = false;
        bool canceled = false;
    };
    // Contacts waiting to be reported, oldest first; only the newest can still be down.
    std::map<int, std::deque<Contact>> fingers_;

    Contact* current(int fingerId);
    static Touch report(int fingerId, Contact& contact);
};

} // namespace engine
