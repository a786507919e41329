#pragma once
#include <functional>

namespace engine {

class TouchFeed;
class World;

// Where frames come from: a window with real time (or a fixed step), or a fixed step with no display.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Pumps platform events into the touch list; false once the run should end.
    virtual bool beginFrame() = 0;
    virtual double deltaSeconds() = 0;
    virtual void endFrame() = 0;
    virtual void installSystems(World& world) = 0;

    // Called each frame before the touch list is published, with the game's unscaled seconds since the
    // run began, this frame's step included: an input script or the autoplay bot drives the same feed
    // as the platform's pointer.
    void setTouchSource(std::function<void(double time, TouchFeed&)> source) { touchSource_ = std::move(source); }

protected:
    void feedTouches(double time, TouchFeed& feed) {
        if (touchSource_) touchSource_(time, feed);
    }
    // The seconds the world will advance for a frame of `seconds`: never more than its clock's longest
    // frame. Drivers hand out this step and count the touch source's time in it, so a bot or a script
    // runs on the game's time even when the wall clock races ahead (a slow frame on a busy machine).
    double worldStep(double seconds) const;
    void attachWorld(World& world) { world_ = &world; }
    World* world() const { return world_; }

private:
    std::function<void(double, TouchFeed&)> touchSource_;
    World* world_ = nullptr;
};

} // namespace engine
