#pragma once
#include "engine/geometry/Bounds.h"

#include <glm/glm.hpp>

namespace engine {

// Six inward-facing planes (a, b, c, d with a·x + b·y + c·z + d ≥ 0 inside) from a view-projection matrix.
struct Frustum {
    glm::vec4 planes[6];
    static Frustum fromMatrix(const glm::mat4& viewProjection);
    bool intersects(const Bounds& box) const;
};

} // namespace engine
