/*
 * Turns the shared control value into torque on a 2D body. The components are looked up at start,
 * before the subscription, so the first value already finds them.
 */
#include "Project/Course/MudIndicator.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

ENGINE_COMPONENT(MudIndicator, "MudIndicator");

void MudIndicator::describe(engine::Fields<MudIndicator>& f) {
    f.field("controls", &MudIndicator::controls);
    f.field("force", &MudIndicator::force);
    f.field("start", &MudIndicator::start);
    f.method("AdjustIndicator", &MudIndicator::AdjustIndicator);
}

void MudIndicator::onStart() {
    _hinge = gameObject().getComponent<engine::HingeJoint2D>();
    _rb = gameObject().getComponent<engine::Rigidbody2D>();
    Quirn::Common::MobileControls::ControllerValue.add(this, &MudIndicator::AdjustIndicator);
}

void MudIndicator::onUpdate() {
    if (start) accelarateEvent.raise(5.0f);
}

void MudIndicator::AdjustIndicator(glm::vec2 v) {
    // Only the sign of x counts: with force 10, both 0.1 and 0.9 give -10, and so does 0.
    if (_rb) _rb->addTorque(v.x >= 0.0f ? -force : force);
}
