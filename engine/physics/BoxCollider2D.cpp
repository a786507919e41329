/*
 * Builds the box's world shape; a size of (2,-4) at scale 1 gives half extents (1,2).
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

Shape2D BoxCollider2D::worldShape() const {
    Shape2D shape;
    shape.kind = Shape2D::Kind::Box;
    shape.center = worldCenter();
    shape.halfExtents = glm::abs(size_) * worldScale() * 0.5f;
    shape.angle = worldAngle();
    return shape;
}

} // namespace engine
