#pragma once
// Where the bots put a finger to press a screen's button.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/input/TouchFeed.h"

#include <optional>

namespace autoplay {

// The centre of a UI object's rectangle, in screen pixels.
glm::vec2 screenCentre(const engine::GameObject& object);
// Whether a tap at the object's centre reaches it: a screen laid over it takes the tap first.
bool tappable(const engine::GameObject& object);

// A bot's own finger tapping the buttons a screen wants: a moment to read first, then the press, and
// the lift a frame later.
class TapFinger {
public:
    TapFinger(int finger, float readLow, float readHigh) : finger_(finger), readLow_(readLow), readHigh_(readHigh) {}

    // The lift of last frame's press; true when there was one.
    bool lift(engine::TouchFeed& feed);
    // Taps `target` once the reading time has passed; false while it is still reading.
    bool tapWhenRead(double time, engine::TouchFeed& feed, engine::Rng& rng, const engine::GameObject& target);
    // Nothing to tap: the next target is read afresh.
    void forget() { actAt_.reset(); }

private:
    int finger_;
    float readLow_, readHigh_;
    std::optional<double> actAt_;
    bool down_ = false;
    glm::vec2 at_{0.0f};
};

} // namespace autoplay
