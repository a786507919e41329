/*
 * Declares a capsule collider made of plain stored values, by default radius 0.5 and height 2
 * along y.
 */
#pragma once
#include "engine/content/DescribeType.h"
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; `height` is the whole length, caps included.
class CapsuleCollider final : public Collider {
public:
    // Collider::bounds uses these values as vector indices for the long axis, so they must stay 0,
    // 1 and 2.
    enum Axis { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;
    // No geometryChanged here: a collider under construction is not registered yet, so there is no
    // shape to rebuild.
    CapsuleCollider(float radius, float height, Axis direction = Y) : radius_(radius), height_(height), direction_(direction) {}

    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    Axis direction() const { return direction_; }
    void setDirection(Axis direction);

    ColliderGeometry geometry() const override;
    std::string typeName() const override { return "CapsuleCollider"; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Y;
};
void describeType(Fields<CapsuleCollider>& fields); // in PhysicsRegistration.cpp

} // namespace engine
