#pragma once
#include "Quirn/Cameras/CameraRig.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace Quirn::Common {

// Tweens the first camera rig among its children: its field of view, its follow offset and its
// tracked-object offset, to given values or back to the ones it had when the controller started.
// Every operation is for content bindings.
class QuirnCameraController : public engine::Component {
public:
    float defaultShakeDuration = 0.25f;
    glm::vec3 defaultShakeStrength{0.0f, 0.0f, 1.0f};

    static void describe(engine::Fields<QuirnCameraController>& f);

    void ChangeTrackedObjectOffset(glm::vec3 newOffset, float duration);
    void DefaultTrackedObjectOffset(float duration);
    void ChangeOffset(glm::vec3 newOffset, float duration);
    void DefaultOffset(float duration);
    void ChangeFov(float newFov, float duration);
    void DefaultFov(float duration);
    void IncreaseDefaultFov(float fovIncrease, float duration);
    // Turns the rig off for good and shakes the controller itself.
    void Shake();

    float DefaultFieldOfView() const { return _defaultFov; }
    CameraRig* Rig() const { return _cam.get(); }

    std::string typeName() const override { return "QuirnCameraController"; }

protected:
    void onStart() override;

private:
    engine::Ref<CameraRig> _cam;
    float _defaultFov = 60.0f;
    glm::vec3 _defaultOffset{0.0f};
    glm::vec3 _defaultTrackedObjectOffset{0.0f};
};

} // namespace Quirn::Common
