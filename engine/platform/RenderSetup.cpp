/*
 * Adds the UI and render systems to a world and links them, reusing a UI system that is already
 * there.
 */
#include "engine/platform/RenderSetup.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RenderSystem& installRenderSystems(World& world, Window* window) {
    // On a repeat call the window argument is ignored.
    if (RenderSystem* existing = world.system<RenderSystem>()) return *existing;
    UiSystem* ui = world.system<UiSystem>();
    if (!ui) ui = &world.addSystem(std::make_unique<UiSystem>(world));
    // The backend is null both when headless and when creation fails; only the failure is logged.
    std::unique_ptr<GpuBackend> backend = window ? window->createBackend() : nullptr;
    if (window && !backend) log::error("The window has no usable GL renderer; nothing will be drawn");
    RenderSystem& render = world.addSystem(std::make_unique<RenderSystem>(world, std::move(backend)));
    render.setCanvasSource(ui);
    return render;
}

} // namespace engine
