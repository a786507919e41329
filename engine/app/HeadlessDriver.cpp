#include "engine/app/HeadlessDriver.h"

namespace engine {

HeadlessDriver::HeadlessDriver(const AppOptions& options) : delta_(options.frameDelta()) {
    Input::setScreenSize(options.windowWidth, options.windowHeight);
}

bool HeadlessDriver::beginFrame() {
    elapsed_ += delta_;
    if (script_) script_->apply(elapsed_, feed_);
    if (source_) source_(elapsed_, feed_);
    feed_.publishFrame();
    return true;
}

void HeadlessDriver::installSystems(World&) {}

} // namespace engine
