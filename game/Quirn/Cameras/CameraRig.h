#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Quirn::Common {

// A virtual camera: while enabled it places a real camera (its own, else the main one) at `follow`
// plus the body stage's offset, aims it at `lookAt` plus the aim stage's offset, and gives it the
// lens's field of view. Controllers tween these three values and nothing else.
class CameraRig : public engine::Component {
public:
    engine::Ref<engine::Transform> follow;
    engine::Ref<engine::Transform> lookAt;
    float fieldOfView = 60.0f;                        // the lens
    glm::vec3 followOffset{0.0f, 6.0f, -10.0f};       // the body stage: where it sits from `follow`
    glm::vec3 trackedObjectOffset{0.0f};              // the aim stage: where it looks from `lookAt`

    static void describe(engine::Fields<CameraRig>& f);

    // The camera it drives now, or nothing.
    engine::Camera* DrivenCamera() const;

    std::string typeName() const override { return "CameraRig"; }

protected:
    void onLateUpdate() override;
};

} // namespace Quirn::Common
