#pragma once

namespace engine {

class RenderSystem;
class Window;
class World;

// Installs the UI system and the render system (in that order, so the UI is laid out before drawing).
// With a window they draw through its GL context; with none (headless) nothing is drawn but particles,
// animators and the UI still run. Installing twice returns the systems already there.
RenderSystem& installRenderSystems(World& world, Window* window);

} // namespace engine
