#pragma once
#include "engine/content/DescribeType.h"
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform scale uses its largest axis, as a sphere cannot stretch.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f)) : center_(center), radius_(radius) {}

    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderGeometry geometry() const override;
    std::string typeName() const override { return "SphereCollider"; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};
void describeType(Fields<SphereCollider>& fields); // in PhysicsRegistration.cpp

} // namespace engine
