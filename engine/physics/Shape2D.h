#pragma once
#include "engine/core/Math.h"

namespace engine {

// A 2D collider's shape in world x/y: an oriented box or a circle.
struct Shape2D {
    enum class Kind { Box, Circle };

    Kind kind = Kind::Box;
    glm::vec2 center{0.0f};
    glm::vec2 halfExtents{0.5f}; // box
    float angle = 0;             // box, radians counter-clockwise
    float radius = 0.5f;         // circle

    // Half size of the axis-aligned box around the shape.
    glm::vec2 reach() const;
    float area() const;
    // Touching edges count as overlapping.
    friend bool overlaps(const Shape2D& a, const Shape2D& b);
};

} // namespace engine
