/*
 * Setters store their value unchecked and then call geometryChanged, which marks a registered
 * shape dirty; geometry() hands the same fields over as an unscaled description for bounds() and
 * the physics world.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    geometryChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    geometryChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    geometryChanged();
}

void CapsuleCollider::setDirection(Axis direction) {
    direction_ = direction;
    geometryChanged();
}

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry shape;
    shape.kind = ColliderGeometry::Kind::Capsule;
    shape.center = center_;
    shape.radius = radius_;
    shape.height = height_;
    shape.direction = direction_;
    return shape;
}

} // namespace engine
