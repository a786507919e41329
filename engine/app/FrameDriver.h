#pragma once
#include <functional>

namespace engine {

class TouchFeed;
class World;

// Where frames come from: a window with real time, or a fixed clock with no display.
class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Pumps platform events into the touch list; false once the run should end.
    virtual bool beginFrame() = 0;
    virtual double deltaSeconds() = 0;
    virtual void endFrame() = 0;
    virtual void installSystems(World& world) = 0;

    // Called each frame before the touch list is published, with the seconds since the run began:
    // an input script or the autoplay bot drives the same feed as the platform's pointer.
    void setTouchSource(std::function<void(double time, TouchFeed&)> source) { touchSource_ = std::move(source); }

protected:
    void feedTouches(double time, TouchFeed& feed) {
        if (touchSource_) touchSource_(time, feed);
    }

private:
    std::function<void(double, TouchFeed&)> touchSource_;
};

} // namespace engine
