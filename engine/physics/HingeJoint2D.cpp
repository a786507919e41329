/*
 * Links a joint and its Rigidbody2D through the pointers body_ and hinge_. The first connection
 * records the reference angle and, in automatic mode, the world pin; later ones keep both, so
 * disabling and enabling again does not reset them.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void HingeJoint2D::onEnable() {
    if (auto* body = gameObject().getComponent<Rigidbody2D>(); body && body->isActiveAndEnabled()) connect(*body);
}

void HingeJoint2D::onDisable() {
    // Another joint may have taken over the body since, so its link is cleared only if it still
    // names this one.
    if (body_ && body_->hinge_ == this) body_->hinge_ = nullptr;
    body_ = nullptr;
}

void HingeJoint2D::connect(Rigidbody2D& body) {
    body_ = &body;
    body.hinge_ = this;
    if (connected_) return;
    connected_ = true;
    referenceAngle_ = body.rotation();
    if (autoConnect_) connectedAnchor_ = glm::vec2(transform().transformPoint(glm::vec3(anchor_, 0.0f)));
}

void HingeJoint2D::setAnchor(const glm::vec2& anchor) {
    anchor_ = anchor;
    // Before the first connection storing the anchor is enough, as connect works out the pin.
    if (connected_ && autoConnect_) connectedAnchor_ = glm::vec2(transform().transformPoint(glm::vec3(anchor_, 0.0f)));
}

void HingeJoint2D::setConnectedAnchor(const glm::vec2& point) {
    connectedAnchor_ = point;
    autoConnect_ = false;
}

float HingeJoint2D::jointAngle() const { return body_ ? math::deltaAngle(referenceAngle_, body_->rotation()) : 0.0f; }

float HingeJoint2D::jointSpeed() const { return body_ ? body_->angularVelocity() : 0.0f; }

} // namespace engine
