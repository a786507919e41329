/*
 * Answers whether two 2D shapes touch, and how far and how large one shape is. overlaps() picks a
 * test by the two kinds, and the circle tests compare squared distances to spare a square root.
 * The box tests and reach() rest on projecting a box onto an axis.
 */
#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

glm::vec2 axisX(float angle) { return {std::cos(angle), std::sin(angle)}; }
glm::vec2 axisY(float angle) { return {-std::sin(angle), std::cos(angle)}; }

// Half the length of the box's shadow on a unit axis: half extents (2, 1) turned 90 degrees reach
// 1 along world x.
float boxReachOn(const Shape2D& box, const glm::vec2& axis) {
    return box.halfExtents.x * std::abs(glm::dot(axisX(box.angle), axis)) +
           box.halfExtents.y * std::abs(glm::dot(axisY(box.angle), axis));
}

// Separating axis test: two boxes are apart exactly when their shadows part on one of their four
// side directions.
bool boxesOverlap(const Shape2D& a, const Shape2D& b) {
    const glm::vec2 axes[4] = {axisX(a.angle), axisY(a.angle), axisX(b.angle), axisY(b.angle)};
    const glm::vec2 between = b.center - a.center;
    for (const glm::vec2& axis : axes)
        if (std::abs(glm::dot(between, axis)) > boxReachOn(a, axis) + boxReachOn(b, axis)) return false;
    return true;
}

bool circleOverlapsBox(const Shape2D& circle, const Shape2D& box) {
    const glm::vec2 offset = circle.center - box.center;
    const glm::vec2 local(glm::dot(offset, axisX(box.angle)), glm::dot(offset, axisY(box.angle)));
    // Zero when the circle's centre lies inside the box; local (3, 0) against half extents (1, 1)
    // leaves (2, 0).
    const glm::vec2 gap = local - glm::clamp(local, -box.halfExtents, box.halfExtents);
    return glm::dot(gap, gap) <= circle.radius * circle.radius;
}

} // namespace

glm::vec2 Shape2D::reach() const {
    if (kind == Kind::Circle) return glm::vec2(radius);
    return {boxReachOn(*this, {1, 0}), boxReachOn(*this, {0, 1})};
}

float Shape2D::area() const {
    return kind == Kind::Circle ? 3.14159265f * radius * radius : 4.0f * halfExtents.x * halfExtents.y;
}

bool overlaps(const Shape2D& a, const Shape2D& b) {
    if (a.kind == Shape2D::Kind::Circle && b.kind == Shape2D::Kind::Circle) {
        const glm::vec2 gap = b.center - a.center;
        const float reach = a.radius + b.radius;
        return glm::dot(gap, gap) <= reach * reach;
    }
    if (a.kind == Shape2D::Kind::Circle) return circleOverlapsBox(a, b);
    if (b.kind == Shape2D::Kind::Circle) return circleOverlapsBox(b, a);
    return boxesOverlap(a, b);
}

} // namespace engine
