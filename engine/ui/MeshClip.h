#pragma once
// Cuts UI geometry to a mask rectangle on the CPU, so a scroll view's rows stop at its viewport in every
// canvas mode without a renderer change.
#include "engine/geometry/Mesh.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <cstddef>

namespace engine {

// Cuts the triangles appended to `mesh` from `firstVertex` / `firstIndex` on to `rect`, a rectangle of
// the mask's local space (`worldToMask` takes the mesh's positions there). Parts outside are dropped,
// edges crossing it are cut and their uv, colour and normal interpolated. Geometry wholly inside is left
// as it is.
void clipMeshTail(Mesh& mesh, std::size_t firstVertex, std::size_t firstIndex, const glm::mat4& worldToMask,
                  const RectTransform::Rect& rect);

} // namespace engine
