/*
 * Passes a screenshot request from game code to the current world's render system, and returns
 * false when there is no world or no such system.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

bool ScreenCapture::captureScreenshot(const std::string& path, int superSize) {
    if (!World::hasCurrent()) return false;
    RenderSystem* system = World::current().system<RenderSystem>();
    if (!system) {
        log::warn("No screenshot {}: no render system", path);
        return false;
    }
    return system->screenshot(path, superSize);
}

} // namespace engine
