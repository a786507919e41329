/*
 * Gives a game object a simulated 3D body on top of Bullet. While state_ is set, calls go to the
 * Bullet body or its scene; while it is null they fall back on the kept velocities and the
 * object's transform, and what neither can hold is dropped. Setters store their value in the
 * component first and then hand the settings to the scene, so the component holds the lasting
 * copy. Enabling registers the body with the physics world; disabling and destruction unregister
 * it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {
namespace {

using detail::fromBullet;
using detail::toBullet;

// The world-space inertia tensor (Bullet keeps only its inverse, which frozen axes make singular).
btMatrix3x3 worldInertia(const btRigidBody& rigid) {
    const btVector3 inverse = rigid.getInvInertiaDiagLocal();
    // A zero inverse marks an axis that cannot turn. It maps to 0 instead of being divided, which
    // keeps infinity out of the matrix; an inverse of 0.5 gives back 2.
    const auto invert = [](btScalar v) { return v > 0 ? 1 / v : 0; };
    const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
    btMatrix3x3 diagonal;
    diagonal.setValue(invert(inverse.x()), 0, 0, 0, invert(inverse.y()), 0, 0, 0, invert(inverse.z()));
    // Carries the local diagonal into world axes. The transpose serves as the inverse because the
    // basis is a pure rotation.
    return basis * diagonal * basis.transpose();
}

} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // A body that never joined a world has a null physics_ and nothing to undo.
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::onEnable() { PhysicsWorld::of(world()).addBody(*this); }

void Rigidbody::onDisable() {
    if (physics_) physics_->removeBody(*this);
}

void Rigidbody::pushSettings() {
    // Here and below physics_ is used on the strength of state_ alone, so state_ may be non-null
    // only while physics_ is too.
    if (state_) physics_->scene().applyBodySettings(*state_);
}

void Rigidbody::setMass(float mass) {
    // The floor keeps force / mass_ finite in addForce: a mass of 0 is stored as 0.0001.
    mass_ = std::max(mass, 1e-4f);
    pushSettings();
}

glm::vec3 Rigidbody::velocity() const { return state_ ? fromBullet(state_->rigid->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (!state_) {
        velocity_ = velocity;
        return;
    }
    btRigidBody& rigid = *state_->rigid;
    // The factor works axis by axis and drops locked motion: with a factor of (1, 0, 1), a
    // velocity of (3, 4, 5) becomes (3, 0, 5).
    rigid.setLinearVelocity(toBullet(velocity) * rigid.getLinearFactor());
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    if (!kinematic_) rigid.activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return state_ ? fromBullet(state_->rigid->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (!state_) {
        angularVelocity_ = radiansPerSecond;
        return;
    }
    btRigidBody& rigid = *state_->rigid;
    rigid.setAngularVelocity(toBullet(radiansPerSecond) * rigid.getAngularFactor());
    if (!kinematic_) rigid.activate(true);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // kinematic_ is written before this call, so the world reads the new type from the component.
    if (state_) physics_->bodyTypeChanged(*this);
}

void Rigidbody::setUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    pushSettings();
}

void Rigidbody::setDrag(float drag) {
    // A negative drag would feed speed into the body instead of taking it out.
    drag_ = std::max(0.0f, drag);
    pushSettings();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    pushSettings();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    pushSettings();
}

void Rigidbody::setInterpolation(RigidbodyInterpolation interpolation) {
    interpolation_ = interpolation;
    // With both poses equal the blend starts from where the body is now, not from an older pose.
    if (state_) state_->previous = state_->current;
}

void Rigidbody::setContinuousCollision(bool continuous) {
    continuous_ = continuous;
    pushSettings();
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!state_) {
        // Outside the world only the instant modes mean anything: they change the kept velocity.
        if (mode == ForceMode::Impulse) velocity_ += force / mass_;
        // This mode is already a velocity, so the mass stays out. Force and Acceleration match
        // neither test and are dropped.
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        return;
    }
    if (kinematic_) return;
    btRigidBody& rigid = *state_->rigid;
    switch (mode) {
    case ForceMode::Force: rigid.applyCentralForce(toBullet(force)); break;
    // Bullet divides by the mass, so multiplying first cancels it: an acceleration of 3 on a mass
    // of 2 goes in as 6 and comes out as 3.
    case ForceMode::Acceleration: rigid.applyCentralForce(toBullet(force * mass_)); break;
    case ForceMode::Impulse: rigid.applyCentralImpulse(toBullet(force)); break;
    case ForceMode::VelocityChange: rigid.applyCentralImpulse(toBullet(force * mass_)); break;
    }
    // Applying a force does not wake a Bullet body by itself.
    rigid.activate(true);
}

void Rigidbody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    // Without a Bullet body the point is ignored and no spin is kept; for a kinematic body
    // addForce drops the push.
    if (!state_ || kinematic_) {
        addForce(force, mode);
        return;
    }
    btRigidBody& rigid = *state_->rigid;
    // Bullet wants the point relative to the centre of mass, in world axes.
    const btVector3 arm = toBullet(worldPoint - worldCenterOfMass());
    const bool scaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const btVector3 amount = toBullet(scaled ? force * mass_ : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        rigid.applyForce(amount, arm);
    else
        rigid.applyImpulse(amount, arm);
    rigid.activate(true);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!state_) {
        // The other modes need the inertia, which only the Bullet body holds.
        if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
        return;
    }
    if (kinematic_) return;
    btRigidBody& rigid = *state_->rigid;
    switch (mode) {
    case ForceMode::Force: rigid.applyTorque(toBullet(torque)); break;
    // Bullet multiplies torque by the inverse inertia, so multiplying by the inertia first leaves
    // the requested angular acceleration.
    case ForceMode::Acceleration: rigid.applyTorque(worldInertia(rigid) * toBullet(torque)); break;
    case ForceMode::Impulse: rigid.applyTorqueImpulse(toBullet(torque)); break;
    case ForceMode::VelocityChange:
        rigid.setAngularVelocity(rigid.getAngularVelocity() + toBullet(torque) * rigid.getAngularFactor());
        break;
    }
    rigid.activate(true);
}

void Rigidbody::addRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const glm::vec3 bodyCenter = worldCenterOfMass();
    const float distance = glm::length(bodyCenter - center);
    if (radius > 0 && distance > radius) return;
    // With force 100 and radius 10, a body 4 away gets a falloff of 0.6 and so a push of 60.
    // Distance is taken from the real centre, not the lowered source.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Seen from below the centre, bodies beside the blast are thrown up as well as out.
    const glm::vec3 source = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 direction = math::normalizeSafe(bodyCenter - source);
    if (direction == glm::vec3(0.0f)) return;
    addForce(direction * (force * falloff), mode);
}

glm::vec3 Rigidbody::position() const {
    return state_ ? physics_->scene().bodyPose(*state_).position : transform().position();
}

void Rigidbody::setPosition(const glm::vec3& position) {
    if (!state_) {
        transform().setPosition(position);
        return;
    }
    // teleport takes a whole pose, so the current one is read first to keep the rotation.
    detail::Pose pose = physics_->scene().bodyPose(*state_);
    pose.position = position;
    physics_->scene().teleport(*state_, pose);
}

glm::quat Rigidbody::rotation() const {
    return state_ ? physics_->scene().bodyPose(*state_).rotation : transform().rotation();
}

void Rigidbody::setRotation(const glm::quat& rotation) {
    if (!state_) {
        transform().setRotation(rotation);
        return;
    }
    detail::Pose pose = physics_->scene().bodyPose(*state_);
    pose.rotation = glm::normalize(rotation);
    physics_->scene().teleport(*state_, pose);
}

void Rigidbody::movePosition(const glm::vec3& position) {
    if (!state_) {
        transform().setPosition(position);
        return;
    }
    // Only the target is recorded; another call before it is used replaces it. Position and
    // rotation have separate flags, so either can be moved alone.
    state_->moveToPosition = true;
    state_->targetPosition = position;
}

void Rigidbody::moveRotation(const glm::quat& rotation) {
    if (!state_) {
        transform().setRotation(rotation);
        return;
    }
    state_->moveToRotation = true;
    state_->targetRotation = glm::normalize(rotation);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    // Until the body is placed, its Bullet pose is not relied on and the transform stands in.
    if (!state_ || !state_->placed) return transform().position();
    return fromBullet(state_->rigid->getCenterOfMassPosition());
}

glm::vec3 Rigidbody::interpolatedPosition() const {
    if (!state_ || interpolation_ != RigidbodyInterpolation::Interpolate) return position();
    return detail::blend(state_->previous, state_->current, physics_->scene().interpolationAlpha()).position;
}

glm::quat Rigidbody::interpolatedRotation() const {
    if (!state_ || interpolation_ != RigidbodyInterpolation::Interpolate) return rotation();
    return detail::blend(state_->previous, state_->current, physics_->scene().interpolationAlpha()).rotation;
}

// Kinematic bodies and those outside the world are never reported as sleeping.
bool Rigidbody::isSleeping() const { return state_ && !kinematic_ && !state_->rigid->isActive(); }

void Rigidbody::wakeUp() {
    if (state_) state_->rigid->activate(true);
}

void Rigidbody::sleep() {
    if (!state_ || kinematic_) return;
    // Velocity left in place would carry on as soon as the body woke.
    state_->rigid->setLinearVelocity(btVector3(0, 0, 0));
    state_->rigid->setAngularVelocity(btVector3(0, 0, 0));
    state_->rigid->setActivationState(ISLAND_SLEEPING);
}

} // namespace engine
