#pragma once
#include "engine/content/DescribeType.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class HingeJoint2D;
class PhysicsWorld2D;

enum class BodyType2D { Dynamic, Kinematic, Static };
ENGINE_ENUM(BodyType2D, {{"Dynamic", BodyType2D::Dynamic}, {"Kinematic", BodyType2D::Kinematic},
                         {"Static", BodyType2D::Static}});
enum class ForceMode2D { Force, Impulse };

// A body in the 2D world. Dynamic bodies are integrated by the world each physics step (gravity,
// forces, torque, drag; a hinge joint on the object pins them to its anchor); kinematic and static
// ones follow their transform. Angles are degrees, angular velocity degrees per second.
class Rigidbody2D final : public Component {
public:
    BodyType2D bodyType() const { return type_; }
    void setBodyType(BodyType2D type) { type_ = type; }
    bool isKinematic() const { return type_ == BodyType2D::Kinematic; }
    void setKinematic(bool kinematic) { type_ = kinematic ? BodyType2D::Kinematic : BodyType2D::Dynamic; }

    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass > 1e-4f ? mass : 1e-4f; }
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale) { gravityScale_ = scale; }
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag; }
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze) { freezeRotation_ = freeze; }

    glm::vec2 velocity() const { return velocity_; }
    void setVelocity(const glm::vec2& velocity) { velocity_ = velocity; }
    float angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }

    // About the centre of mass, from the attached colliders' areas (or as set; 0 goes back to that).
    float inertia() const;
    void setInertia(float inertia) { inertia_ = inertia; }
    glm::vec2 worldCenterOfMass() const;

    void addForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    glm::vec2 position() const;
    float rotation() const;

    std::string typeName() const override { return "Rigidbody2D"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class HingeJoint2D;

    void integrate(float step, const glm::vec2& gravity);
    void integratePinned(float step, const glm::vec2& gravity, HingeJoint2D& hinge);
    void place(const glm::vec2& position, float radians);

    PhysicsWorld2D* physics_ = nullptr;
    HingeJoint2D* hinge_ = nullptr;
    BodyType2D type_ = BodyType2D::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float inertia_ = 0.0f;
    bool freezeRotation_ = false;
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;
    glm::vec2 force_{0.0f};
    float torque_ = 0.0f;
};
void describeType(Fields<Rigidbody2D>& fields); // in PhysicsRegistration.cpp

} // namespace engine
