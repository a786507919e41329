/*
 * Stores the box's centre and size and describes them as a shape on request. Each setter stores
 * first, then calls geometryChanged().
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::setCenter(const glm::vec3& center) {
    center_ = center;
    geometryChanged();
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = size;
    geometryChanged();
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry shape;
    shape.kind = ColliderGeometry::Kind::Box;
    shape.center = center_;
    shape.size = size_;
    return shape;
}

} // namespace engine
