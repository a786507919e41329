#include "engine/app/HeadlessDriver.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/RenderSetup.h"

namespace engine {

HeadlessDriver::HeadlessDriver(const DriverOptions& options) : step_(options.frameDelta()), delta_(step_) {
    Input::setScreenSize(options.windowWidth, options.windowHeight);
}

bool HeadlessDriver::beginFrame() {
    delta_ = worldStep(step_);
    elapsed_ += delta_;
    feedTouches(elapsed_, feed_);
    feed_.publishFrame();
    return true;
}

// No GL and no sound device: the UI, particles and animators still run, and sounds are tracked silently.
void HeadlessDriver::installSystems(World& world) {
    attachWorld(world);
    installRenderSystems(world, nullptr);
    if (!world.system<AudioSystem>()) world.addSystem(std::make_unique<AudioSystem>(AudioOutput::Silent));
}

} // namespace engine
