#pragma once

namespace engine {

class World;

// A test scene for the renderer: lit voxel shapes on moving water under fog, 3D text, particles,
// and a HUD with text, a radial timer, a slider and a button that counts its clicks.
void buildRenderDemo(World& world);

} // namespace engine
