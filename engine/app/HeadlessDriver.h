#pragma once
#include "engine/app/FrameDriver.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchFeed.h"

#include <functional>
#include <optional>

namespace engine {

// Fixed-step frames with no window and no GL; touches come from a script or a bot.
class HeadlessDriver : public FrameDriver {
public:
    explicit HeadlessDriver(const AppOptions& options);

    bool beginFrame() override;
    double deltaSeconds() override { return delta_; }
    void endFrame() override {}
    void installSystems(World& world) override;

    TouchFeed& touchFeed() { return feed_; }
    void setScript(InputScript script) { script_ = std::move(script); }
    // Called each frame before the touch list is published (the autoplay bot drives the feed here).
    void setTouchSource(std::function<void(double time, TouchFeed&)> source) { source_ = std::move(source); }

private:
    double delta_;
    double elapsed_ = 0;
    TouchFeed feed_;
    std::optional<InputScript> script_;
    std::function<void(double, TouchFeed&)> source_;
};

} // namespace engine
