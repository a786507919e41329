/*
 * A 2D box collider that stores just a size; worldShape() combines it with the collider's world
 * placement on each call.
 */
#pragma once
#include "engine/content/DescribeType.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(const glm::vec2& size) : size_(size) {}

    glm::vec2 size() const { return size_; }
    void setSize(const glm::vec2& size) { size_ = size; }

    Shape2D worldShape() const override;
    std::string typeName() const override { return "BoxCollider2D"; }

private:
    // Full edge lengths before scaling; worldShape() halves them and ignores their sign.
    glm::vec2 size_{1.0f};
};
void describeType(Fields<BoxCollider2D>& fields); // in PhysicsRegistration.cpp

} // namespace engine
