/*
 * Writes the rig's lens, position and aim to the driven camera at each late update, so whoever
 * animates a view only has to change the rig's fields.
 */
#include "Quirn/Cameras/CameraRig.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Quirn::Common {

void CameraRig::describe(engine::Fields<CameraRig>& f) {
    f.field("follow", &CameraRig::follow);
    f.field("lookAt", &CameraRig::lookAt);
    f.field("fieldOfView", &CameraRig::fieldOfView);
    f.field("followOffset", &CameraRig::followOffset);
    f.field("trackedObjectOffset", &CameraRig::trackedObjectOffset);
}

engine::Camera* CameraRig::DrivenCamera() const {
    if (auto* own = gameObject().getComponent<engine::Camera>()) return own;
    return engine::Camera::main();
}

void CameraRig::onLateUpdate() {
    engine::Camera* camera = DrivenCamera();
    if (!camera) return;
    camera->fieldOfView = fieldOfView;
    engine::Transform& view = camera->transform();
    // Position comes before aim because the view direction depends on where the camera stands. The
    // offset is added unrotated: a target at (0, 1, 5) with the default offset puts the camera at
    // (0, 7, -5).
    if (follow) view.setPosition(follow->position() + followOffset);
    if (lookAt) view.lookAt(lookAt->position() + trackedObjectOffset);
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::CameraRig, "CameraRig");
