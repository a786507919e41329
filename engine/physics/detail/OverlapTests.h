#pragma once
// Exact overlap tests between query shapes (boxes, spheres) and boxes, spheres and triangles, in our
// own maths: faster than the general convex solver for the checks voxel sampling makes by the million.
#include "engine/core/Math.h"

namespace engine::detail {

struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.0f};
    glm::mat3 axes{1.0f}; // columns: the box's x, y, z directions
};

bool boxesOverlap(const OrientedBox& a, const OrientedBox& b);
bool sphereOverlapsBox(const glm::vec3& center, float radius, const OrientedBox& box);
bool boxOverlapsTriangle(const OrientedBox& box, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
bool sphereOverlapsTriangle(const glm::vec3& center, float radius, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c);
glm::vec3 closestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

} // namespace engine::detail
