#pragma once
#include "engine/app/DriverOptions.h"
#include "engine/app/FrameDriver.h"
#include "engine/input/TouchFeed.h"


namespace engine {

// Fixed-step frames with no window and no GL; touches come from a script or a bot.
class HeadlessDriver : public FrameDriver {
public:
    explicit HeadlessDriver(const DriverOptions& options);

    bool beginFrame() override;
    double deltaSeconds() override { return delta_; }
    void endFrame() override {}
    void installSystems(World& world) override;

    TouchFeed& touchFeed() { return feed_; }

private:
    double step_;
    double delta_;
    double elapsed_ = 0;
    TouchFeed feed_;
};

} // namespace engine
