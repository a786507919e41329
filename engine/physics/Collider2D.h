#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/physics/Shape2D.h"

#include <cstdint>

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// A 2D shape in the x/y plane of its object's world position (canvas units for UI objects).
// Pairs with at least one trigger and at least one Rigidbody2D report onTriggerEnter2D / Exit2D.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    glm::vec2 offset() const { return offset_; }
    void setOffset(const glm::vec2& offset) { offset_ = offset; }
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger) { trigger_ = trigger; }

    // The nearest active Rigidbody2D on this object or an ancestor.
    Rigidbody2D* attachedRigidbody() const;
    std::uint64_t colliderId() const { return colliderId_; }
    bool isRegistered() const { return physics_ != nullptr; }

    // The shape where the object is now.
    virtual Shape2D worldShape() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    // Centre, rotation (radians) and scale of the object in world x/y.
    glm::vec2 worldCenter() const;
    float worldAngle() const;
    glm::vec2 worldScale() const;

private:
    friend class PhysicsWorld2D;
    PhysicsWorld2D* physics_ = nullptr;
    std::uint64_t colliderId_;
    glm::vec2 offset_{0.0f};
    bool trigger_ = false;
};
void describeType(Fields<Collider2D>& fields); // in PhysicsRegistration.cpp

} // namespace engine
