#pragma once
#include "engine/render/Material.h"
#include "engine/geometry/Mesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Camera;

// UI geometry for one frame: screen-space canvases draw in screen pixels (origin bottom-left) over
// every camera, or inside one camera's pass; world-space canvases draw like transparent objects.
struct CanvasDraw {
    enum class Space { Overlay, Camera, World };
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    Space space = Space::Overlay;
    const Camera* camera = nullptr; // Space::Camera: the camera whose pass draws it
    int layer = 5;
    int sortingOrder = 0;
};

// Whoever builds UI geometry (the UI system) hands it over when a frame is drawn.
class CanvasSource {
public:
    virtual ~CanvasSource() = default;
    virtual void collectCanvases(std::vector<CanvasDraw>& out) = 0;
};

} // namespace engine
