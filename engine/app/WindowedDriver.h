#pragma once
#include "engine/app/DriverOptions.h"
#include "engine/app/FrameDriver.h"
#include "engine/input/TouchFeed.h"

#include <memory>

namespace engine {

class EventPump;
class Window;

// Frames from a real window: SDL events become touches, time is the wall clock (capped at the world's
// longest frame) or, with a fixed step, that step every frame, so a seeded run shows the same frames;
// buffers swap after each frame and a limiter holds the world's target frame rate when vsync does not. Screenshots are
// the caller's (RenderSystem::screenshot / ScreenCapture).
// Use: `WindowedDriver driver(options); if (!driver.isOpen()) …; driver.installSystems(world);
// while (driver.beginFrame()) { world.frame(driver.deltaSeconds()); driver.endFrame(); }`
class WindowedDriver final : public FrameDriver {
public:
    explicit WindowedDriver(const DriverOptions& options);
    ~WindowedDriver() override;

    bool isOpen() const { return window_ != nullptr; }
    bool beginFrame() override;
    double deltaSeconds() override { return delta_; }
    void endFrame() override;
    void installSystems(World& world) override;

    Window* window() const { return window_.get(); }
    TouchFeed& touchFeed() { return feed_; }

private:
    void holdFrameRate();

    std::unique_ptr<Window> window_;
    std::unique_ptr<EventPump> events_;
    TouchFeed feed_;
    double fixedDelta_ = 0; // 0: the wall clock
    std::uint64_t lastFrameStart_ = 0;
    std::uint64_t frameStart_ = 0;
    double delta_ = 1.0 / 60.0;
    double elapsed_ = 0;
};

} // namespace engine
