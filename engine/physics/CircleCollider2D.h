/*
 * Declares a circle collider that keeps only a radius and works out its world shape on each call.
 */
#pragma once
#include "engine/content/DescribeType.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}

    float radius() const { return radius_; }
    // Needs no change notice, since worldShape reads the radius afresh; there a negative radius
    // counts as positive.
    void setRadius(float radius) { radius_ = radius; }

    Shape2D worldShape() const override;
    std::string typeName() const override { return "CircleCollider2D"; }

private:
    float radius_ = 0.5f;
};
void describeType(Fields<CircleCollider2D>& fields); // in PhysicsRegistration.cpp

} // namespace engine
