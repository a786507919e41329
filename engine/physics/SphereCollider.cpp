/*
 * Keeps a sphere's centre and radius, reports them as collider geometry, and calls
 * geometryChanged() after each setter has stored its value.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    geometryChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    geometryChanged();
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry shape;
    shape.kind = ColliderGeometry::Kind::Sphere;
    shape.center = center_;
    shape.radius = radius_;
    return shape;
}

} // namespace engine
