/*
 * Builds the world circle on demand; the larger axis scale wins, so radius 0.5 at scale (2, 3)
 * gives 1.5.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

namespace engine {

Shape2D CircleCollider2D::worldShape() const {
    Shape2D shape;
    shape.kind = Shape2D::Kind::Circle;
    shape.center = worldCenter();
    const glm::vec2 scale = worldScale();
    shape.radius = std::abs(radius_) * std::max(scale.x, scale.y);
    return shape;
}

} // namespace engine
