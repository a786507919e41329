/*
 * Runs frames against a real window. beginFrame() measures the step, pumps events and publishes
 * touches; endFrame() swaps buffers and then waits out the rest of the frame. Both share
 * frameStart_, so the wait covers only time the frame has not used.
 */
#include "engine/app/WindowedDriver.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/RenderSetup.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/Window.h"

namespace engine {

WindowedDriver::WindowedDriver(const DriverOptions& options) : fixedDelta_(options.fixedDelta) {
    WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    window_ = Window::open(windowOptions);
    // Without a window there is no pump, and beginFrame() then returns false at once.
    if (window_) events_ = std::make_unique<EventPump>(*window_, feed_);
}

// Defined here because the unique_ptr members need the complete EventPump and Window types to
// delete them.
WindowedDriver::~WindowedDriver() = default;

void WindowedDriver::installSystems(World& world) {
    attachWorld(world);
    installRenderSystems(world, window_.get());
}

bool WindowedDriver::beginFrame() {
    if (!events_) return false;
    const std::uint64_t now = WallClock::ticks();
    // The first frame has no earlier start to measure from, so it counts as 1/60 s.
    const double wall = lastFrameStart_ == 0 ? 1.0 / 60.0
                                             : static_cast<double>(now - lastFrameStart_) / WallClock::ticksPerSecond();
    delta_ = worldStep(fixedDelta_ > 0 ? fixedDelta_ : wall);
    lastFrameStart_ = now;
    frameStart_ = now;
    if (!events_->pump()) return false;
    elapsed_ += delta_;
    feedTouches(elapsed_, feed_);
    feed_.publishFrame();
    return true;
}

void WindowedDriver::endFrame() {
    if (!window_) return;
    window_->swapBuffers();
    holdFrameRate();
}

void WindowedDriver::holdFrameRate() {
    const int target = world() ? world()->clock().targetFrameRate : 60;
    if (target <= 0) return;
    const double frequency = WallClock::ticksPerSecond();
    const auto frameTicks = static_cast<std::uint64_t>(frequency / target);
    // A frame that already overran its share is past due, so the loop never waits.
    const std::uint64_t due = frameStart_ + frameTicks;
    for (std::uint64_t now = WallClock::ticks(); now < due; now = WallClock::ticks()) {
        const double leftMs = static_cast<double>(due - now) * 1000.0 / frequency;
        // Sleeps to 1 ms before the due time, as sleeps can overrun, then spins: 10 ms left sleeps
        // 9.
        if (leftMs > 2.0) WallClock::sleepMilliseconds(leftMs - 1.0);
    }
}

} // namespace engine
