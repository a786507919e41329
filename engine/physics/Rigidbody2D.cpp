/*
 * Integrates 2D bodies directly, without a physics library: gravity, gathered force and torque,
 * and drag become velocity, and velocity becomes a new transform pose. A body with an active hinge
 * is solved only for its angle about the pin, and its position and velocity follow from that. The
 * transform is the sole store of the pose, and the centre of mass and any inertia not set by hand
 * are worked out from the attached colliders at each request. Spin is stored in degrees per second
 * but computed in radians.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Positive when b lies counter-clockwise of a: (1, 0) with (0, 1) gives 1.
float cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

glm::vec2 rotated(const glm::vec2& v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float angleOf(const Transform& transform) {
    const glm::vec3 right = transform.right();
    return std::atan2(right.y, right.x);
}

// Mass spread over the attached colliders by area: centre of mass and inertia about it, per unit mass.
struct MassShape {
    glm::vec2 center{0.0f};
    float inertiaPerMass = 0;
    bool any = false;
};

MassShape massShapeOf(const Rigidbody2D& body) {
    MassShape result;
    float totalArea = 0;
    std::vector<Shape2D> shapes;
    for (Collider2D* collider : body.gameObject().getComponentsInChildren<Collider2D>()) {
        // Colliders below a nested body belong to that body.
        if (collider->attachedRigidbody() != &body) continue;
        const Shape2D shape = collider->worldShape();
        shapes.push_back(shape);
        totalArea += shape.area();
        result.center += shape.center * shape.area();
    }
    // With no area there is nothing to divide by; any stays false and callers use their fallbacks.
    if (totalArea <= 0) return result;
    result.any = true;
    result.center /= totalArea;
    for (const Shape2D& shape : shapes) {
        const float share = shape.area() / totalArea;
        // Inertia per unit mass about the shape's own centre. The factor 4 turns half extents into
        // full sizes: a 1 by 1 box gives 4 * 0.5 / 12, about 0.167.
        const float own = shape.kind == Shape2D::Kind::Circle
                              ? 0.5f * shape.radius * shape.radius
                              : (4.0f * (shape.halfExtents.x * shape.halfExtents.x + shape.halfExtents.y * shape.halfExtents.y)) / 12.0f;
        const glm::vec2 arm = shape.center - result.center;
        // Parallel axis theorem: the offset from the common centre adds its square, which is why
        // the centre needs a pass of its own first.
        result.inertiaPerMass += share * (own + glm::dot(arm, arm));
    }
    return result;
}

} // namespace

void Rigidbody2D::onEnable() {
    PhysicsWorld2D::of(world()).addBody(*this);
    // Covers a hinge that was enabled before this body.
    if (auto* hinge = gameObject().getComponent<HingeJoint2D>(); hinge && hinge->isActiveAndEnabled()) hinge->connect(*this);
}

void Rigidbody2D::onDisable() {
    if (physics_) physics_->removeBody(*this);
    // Both ends of the link are cleared, so the hinge keeps no pointer to a disabled body.
    if (hinge_) hinge_->body_ = nullptr;
    hinge_ = nullptr;
}

float Rigidbody2D::inertia() const {
    if (inertia_ > 0) return inertia_;
    const MassShape shape = massShapeOf(*this);
    // Falling back to the mass keeps the divisor in the torque formulas above zero.
    return shape.any && shape.inertiaPerMass > 0 ? mass_ * shape.inertiaPerMass : mass_;
}

glm::vec2 Rigidbody2D::worldCenterOfMass() const {
    const MassShape shape = massShapeOf(*this);
    return shape.any ? shape.center : position();
}

void Rigidbody2D::addForce(const glm::vec2& force, ForceMode2D mode) {
    if (type_ != BodyType2D::Dynamic) return;
    // Force waits for the next integrate(), while an impulse acts at once: 6 on a mass of 2 adds 3
    // to the velocity.
    if (mode == ForceMode2D::Force)
        force_ += force;
    else
        velocity_ += force / mass_;
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    if (type_ != BodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force)
        torque_ += torque;
    else
        angularVelocity_ += torque / inertia() * math::kRadToDeg;
}

glm::vec2 Rigidbody2D::position() const { return glm::vec2(transform().position()); }

float Rigidbody2D::rotation() const { return angleOf(transform()) * math::kRadToDeg; }

void Rigidbody2D::integrate(float step, const glm::vec2& gravity) {
    if (type_ == BodyType2D::Dynamic) {
        if (hinge_ && hinge_->isActiveAndEnabled()) {
            integratePinned(step, gravity, *hinge_);
        } else {
            velocity_ += (gravity * gravityScale_ + force_ / mass_) * step;
            // Dividing, not subtracting, means strong drag cannot reverse the motion: drag 100 at
            // a step of 0.02 leaves a third of the velocity.
            velocity_ *= 1.0f / (1.0f + step * drag_);
            float spin = angularVelocity_ * math::kDegToRad + torque_ / inertia() * step;
            spin = freezeRotation_ ? 0.0f : spin / (1.0f + step * angularDrag_);
            angularVelocity_ = spin * math::kRadToDeg;
            place(position() + velocity_ * step, angleOf(transform()) + spin * step);
        }
    }
    // Cleared for every body type, so nothing gathered earlier acts after a change of type.
    force_ = glm::vec2(0.0f);
    torque_ = 0;
}

void Rigidbody2D::integratePinned(float step, const glm::vec2& gravity, HingeJoint2D& hinge) {
    // Turning about the pin: forces at the centre of mass act only through their torque about it.
    const glm::vec2 pin = hinge.connectedAnchor();
    const glm::vec2 arm = worldCenterOfMass() - pin;
    const float inertiaAboutPin = inertia() + mass_ * glm::dot(arm, arm);
    // An arm of (1, 0), mass 2 and gravity (0, -9.81) at scale 1 give -19.62, a clockwise pull.
    const float torque = torque_ + cross(arm, gravity * gravityScale_ * mass_ + force_);
    float spin = angularVelocity_ * math::kDegToRad + torque / inertiaAboutPin * step;
    spin = freezeRotation_ ? 0.0f : spin / (1.0f + step * angularDrag_);
    float angle = angleOf(transform()) + spin * step;
    if (hinge.useLimits()) {
        const float relative = math::deltaAngle(hinge.referenceAngle(), angle * math::kRadToDeg);
        const JointAngleLimits2D limits = hinge.limits();
        // Limits are relative to the reference angle: with reference 10 and limits -45 to 45, an
        // angle of 70 is 60 off, is held at 45 and becomes 55. The minimum must not exceed the
        // maximum, as std::clamp requires.
        const float held = std::clamp(relative, limits.min, limits.max);
        if (held != relative) {
            angle = (hinge.referenceAngle() + held) * math::kDegToRad;
            spin = 0; // the stop absorbs the swing
        }
    }
    const glm::vec2 anchorOffset = hinge.anchor() * glm::vec2(transform().lossyScale());
    // Puts the origin where the turned anchor meets the pin: pin (5, 5), offset (1, 0) and a
    // quarter turn give (5, 4).
    const glm::vec2 placed = pin - rotated(anchorOffset, angle);
    // Taken from the real displacement, so it must be read before place() moves the transform.
    velocity_ = (placed - position()) / step;
    angularVelocity_ = spin * math::kRadToDeg;
    place(placed, angle);
}

void Rigidbody2D::place(const glm::vec2& position, float radians) {
    Transform& placement = transform();
    glm::vec3 world = placement.position();
    world.x = position.x;
    world.y = position.y;
    // Only the difference is applied, about world z, so depth and any tilt out of the plane
    // survive.
    const float turn = (radians - angleOf(placement)) * math::kRadToDeg;
    placement.setPositionAndRotation(world, math::angleAxis(turn, {0, 0, 1}) * placement.rotation());
}

} // namespace engine
