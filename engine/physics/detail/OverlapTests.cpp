/*
 * Decides whether two shapes overlap, with no state kept between calls. Box tests look for an axis
 * on which the projections of the two shapes lie apart; sphere tests compare the squared distance
 * to the nearest point of the other shape with the squared radius. Shapes that just touch count as
 * overlapping throughout. Box axes must be orthonormal, since the transpose is used as the inverse
 * rotation.
 */
#include "engine/physics/detail/OverlapTests.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Compared with a squared length, so an axis shorter than about 0.001 is passed over.
constexpr float kParallel = 1e-6f;

// Projected radius of a box on an axis.
float reach(const OrientedBox& box, const glm::vec3& axis) {
    // The axis need not have unit length: distance and reach grow with it alike. Half extents (1,
    // 2, 3) on unrotated axes reach 2 along (0, 1, 0).
    return box.halfExtents.x * std::abs(glm::dot(box.axes[0], axis)) +
           box.halfExtents.y * std::abs(glm::dot(box.axes[1], axis)) +
           box.halfExtents.z * std::abs(glm::dot(box.axes[2], axis));
}

bool separatedOn(const OrientedBox& a, const OrientedBox& b, const glm::vec3& axis) {
    if (glm::dot(axis, axis) < kParallel) return false; // parallel edges give no axis
    // Boxes of half extent 1 with centres 2 apart give 2 > 2, which is false, so they are not
    // separated.
    return std::abs(glm::dot(b.center - a.center, axis)) > reach(a, axis) + reach(b, axis);
}

} // namespace

// Tries up to 15 axes, three faces of each box and nine edge crosses, and stops at the first that
// separates.
bool boxesOverlap(const OrientedBox& a, const OrientedBox& b) {
    for (int i = 0; i < 3; ++i) {
        if (separatedOn(a, b, a.axes[i]) || separatedOn(a, b, b.axes[i])) return false;
        for (int j = 0; j < 3; ++j)
            if (separatedOn(a, b, glm::cross(a.axes[i], b.axes[j]))) return false;
    }
    return true;
}

// Works in the box's frame, where the nearest point is a plain clamp. A centre inside the box
// leaves no gap and overlaps at once.
bool sphereOverlapsBox(const glm::vec3& center, float radius, const OrientedBox& box) {
    const glm::vec3 local = glm::transpose(box.axes) * (center - box.center);
    const glm::vec3 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const glm::vec3 gap = local - nearest;
    return glm::dot(gap, gap) <= radius * radius;
}

bool boxOverlapsTriangle(const OrientedBox& box, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Separating axes in the box's frame: its 3 faces, the triangle's normal, and the 9 edge crosses.
    const glm::mat3 toBox = glm::transpose(box.axes);
    // With the box centre as origin, the box covers -r to r on an axis, so one radius serves both
    // sides.
    const glm::vec3 v[3] = {toBox * (a - box.center), toBox * (b - box.center), toBox * (c - box.center)};
    const glm::vec3& h = box.halfExtents;
    const auto separated = [&](const glm::vec3& axis) {
        if (glm::dot(axis, axis) < kParallel) return false;
        const float p0 = glm::dot(v[0], axis), p1 = glm::dot(v[1], axis), p2 = glm::dot(v[2], axis);
        const float r = h.x * std::abs(axis.x) + h.y * std::abs(axis.y) + h.z * std::abs(axis.z);
        // Separated only when all three corners lie beyond the same end of the box's range.
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    for (int i = 0; i < 3; ++i) {
        glm::vec3 faceAxis(0.0f);
        faceAxis[i] = 1.0f;
        if (separated(faceAxis)) return false;
    }
    const glm::vec3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    if (separated(glm::cross(edges[0], edges[1]))) return false;
    for (const glm::vec3& edge : edges)
        for (int i = 0; i < 3; ++i) {
            glm::vec3 boxAxis(0.0f);
            boxAxis[i] = 1.0f;
            if (separated(glm::cross(boxAxis, edge))) return false;
        }
    return true;
}

// Tests corners before the edges next to them, and the inside last. For a (0,0,0), b (4,0,0), c
// (0,4,0) and p (1,-1,0), d1 is 4, d3 is -12 and vc is -64, so the point lies 4/16 along ab, at
// (1,0,0).
glm::vec3 closestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Voronoi regions of the triangle, after Ericson's Real-Time Collision Detection.
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // What is left projects inside the triangle, and the three areas become weights that sum to
    // one; the weight of `a` is implied.
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

bool sphereOverlapsTriangle(const glm::vec3& center, float radius, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c) {
    const glm::vec3 gap = closestPointOnTriangle(center, a, b, c) - center;
    return glm::dot(gap, gap) <= radius * radius;
}

} // namespace engine::detail
