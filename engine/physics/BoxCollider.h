/*
 * A box-shaped collider defined by a centre and a size, which geometry() hands over as a shape
 * description.
 */
#pragma once
#include "engine/content/DescribeType.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    // Sets the fields directly, without the geometryChanged() call that the setters make.
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f)) : center_(center), size_(size) {}

    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& center);
    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& size);

    ColliderGeometry geometry() const override;
    std::string typeName() const override { return "BoxCollider"; }

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};
void describeType(Fields<BoxCollider>& fields); // in PhysicsRegistration.cpp

} // namespace engine
