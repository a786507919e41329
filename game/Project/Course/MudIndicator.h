#pragma once
#include "Quirn/Input/MobileControls.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class HingeJoint2D;
class Rigidbody2D;
} // namespace engine

// The needle of the mud's pull-out gauge: the finger's sideways value swings it by a torque, and
// while `start` is set it announces a pull of 5 every frame.
class MudIndicator : public engine::Component {
public:
    static inline engine::OwnedEvent<MudIndicator, float> accelarateEvent;

    engine::Ref<Quirn::Common::MobileControls> controls;
    float force = 10.0f;
    bool start = false;

    void AdjustIndicator(glm::vec2 v);

    static void describe(engine::Fields<MudIndicator>& f);

    std::string typeName() const override { return "MudIndicator"; }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::HingeJoint2D> _hinge;
    engine::Ref<engine::Rigidbody2D> _rb;
};
