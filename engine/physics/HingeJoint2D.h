#pragma once
#include "engine/content/DescribeType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody2D;

struct JointAngleLimits2D {
    float min = 0; // degrees, relative to the angle the body had when the joint started
    float max = 360;
};
void describeType(Fields<JointAngleLimits2D>& fields); // in PhysicsRegistration.cpp

// Pins the Rigidbody2D on its object to a fixed point in the world: the body only turns about it.
class HingeJoint2D final : public Component {
public:
    // The pin in the body's local x/y.
    glm::vec2 anchor() const { return anchor_; }
    void setAnchor(const glm::vec2& anchor);
    // The pin in world x/y; taken from `anchor` when the joint starts unless set by hand.
    glm::vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(const glm::vec2& point);
    bool autoConfigureConnectedAnchor() const { return autoConnect_; }
    void setAutoConfigureConnectedAnchor(bool automatic) { autoConnect_ = automatic; }

    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use) { useLimits_ = use; }
    JointAngleLimits2D limits() const { return limits_; }
    void setLimits(JointAngleLimits2D limits) { limits_ = limits; }

    float referenceAngle() const { return referenceAngle_; }
    // The body's angle from the reference, degrees.
    float jointAngle() const;
    float jointSpeed() const;
    Rigidbody2D* attachedRigidbody() const { return body_; }

    std::string typeName() const override { return "HingeJoint2D"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Rigidbody2D;
    void connect(Rigidbody2D& body);

    Rigidbody2D* body_ = nullptr;
    glm::vec2 anchor_{0.0f};
    glm::vec2 connectedAnchor_{0.0f};
    bool autoConnect_ = true;
    bool connected_ = false;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
    float referenceAngle_ = 0;
};
void describeType(Fields<HingeJoint2D>& fields); // in PhysicsRegistration.cpp

} // namespace engine
