#pragma once
#include "engine/render/Material.h"
#include "engine/geometry/Mesh.h"

#include <glm/glm.hpp>

namespace engine {

// One thing to draw this frame: a sub-mesh with a material at a world matrix. Pointers stay valid for
// the frame (their owners are destroyed only at its end).
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    int subMesh = 0;
    int layer = 0;
    int sortingOrder = 0;
    float cameraDistance = 0; // filled in by the renderer for back-to-front sorting
    std::uint64_t tieBreak = 0; // a stable order among equal keys
};

} // namespace engine
