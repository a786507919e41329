#pragma once
#include "engine/content/DescribeType.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
namespace detail {
class PhysicsScene;
struct BodyState;
}

// How a force is applied: Force and Acceleration act over the next step, Impulse and VelocityChange
// at once. Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyInterpolation { None, Interpolate };
ENGINE_ENUM(RigidbodyInterpolation,
            {{"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}});

// Axes a body may not move along or turn about (world axes). Values match the content format.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

// A simulated body: its object and the colliders below it (down to the next Rigidbody) move as one.
// Dynamic bodies are moved by the simulation and written back to their transform after each step;
// kinematic bodies follow their transform (or movePosition) and push dynamic ones, but their own
// velocity does not move them. Angular quantities are in radians per second.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& radiansPerSecond);
    // Angular speed is clamped to this after each step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = radiansPerSecond; }

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);
    // Linear and angular drag: each step the velocity shrinks by drag × step (as a fraction).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation interpolation);
    // Swept collision against solid colliders for fast dynamic bodies.
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool continuous);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `center`: full force at the centre falling off linearly to nothing at
    // `radius` (radius 0: full force at any distance). The push comes from `upwardsModifier` below the
    // centre, so bodies level with it are lifted too.
    void addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // The simulated pose (not the interpolated one the transform may show between steps).
    glm::vec3 position() const;
    void setPosition(const glm::vec3& position);
    glm::quat rotation() const;
    void setRotation(const glm::quat& rotation);
    // Moves the body to this pose during the next step; a kinematic body gets the matching velocity.
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);
    glm::vec3 worldCenterOfMass() const;

    // The pose to draw: blended between the last two steps for interpolated bodies.
    glm::vec3 interpolatedPosition() const;
    glm::quat interpolatedRotation() const;

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    std::string typeName() const override { return "Rigidbody"; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsScene;

    void pushSettings();

    detail::BodyState* state_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool continuous_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    // Kept while the body is outside the world (inactive object) so it resumes where it was.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};
void describeType(Fields<Rigidbody>& fields); // in PhysicsRegistration.cpp

} // namespace engine
