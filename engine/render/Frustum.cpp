/*
 * Derives six planes by adding and subtracting matrix rows, then rejects a box only when it lies
 * wholly outside one plane, so some unseen boxes near corners pass.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::fromMatrix(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    Frustum f;
    f.planes[0] = t[3] + t[0];
    f.planes[1] = t[3] - t[0];
    f.planes[2] = t[3] + t[1];
    f.planes[3] = t[3] - t[1];
    f.planes[4] = t[3] + t[2];
    f.planes[5] = t[3] - t[2];
    return f;
}

bool Frustum::intersects(const Bounds& box) const {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 normal(plane);
        // Both sides scale with the normal's length, so the planes need no normalising.
        const float reach = glm::dot(glm::abs(normal), box.extents);
        if (glm::dot(normal, box.center) + plane.w + reach < 0) return false;
    }
    return true;
}

} // namespace engine
