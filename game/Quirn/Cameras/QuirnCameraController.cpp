/*
 * Animates a child camera rig by tweening its fields, which the rig itself then applies to the
 * camera. onStart finds the rig and records its values as the defaults; the Change methods tween
 * to a given value, and the Default methods pass the recorded one to them. Without a rig these
 * calls start no tween.
 */
#include "Quirn/Cameras/QuirnCameraController.h"

#include "Quirn/Feedback/CameraShake.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace Quirn::Common {

void QuirnCameraController::describe(engine::Fields<QuirnCameraController>& f) {
    f.field("defaultShakeDuration", &QuirnCameraController::defaultShakeDuration);
    f.field("defaultShakeStrength", &QuirnCameraController::defaultShakeStrength);
    f.method("DefaultTrackedObjectOffset", &QuirnCameraController::DefaultTrackedObjectOffset);
    f.method("DefaultOffset", &QuirnCameraController::DefaultOffset);
    f.method("DefaultFov", &QuirnCameraController::DefaultFov);
    f.method("Shake", &QuirnCameraController::Shake);
}

void QuirnCameraController::onStart() {
    _cam = gameObject().getComponentInChildren<CameraRig>();
    if (!_cam) {
        engine::log::warn("QuirnCameraController '{}' has no camera rig among its children", gameObject().name());
        return;
    }
    // Recorded before this controller tweens anything, so they are the rig's values as set up. A
    // call to a Default method before this point finds no rig and does nothing.
    _defaultFov = _cam->fieldOfView;
    _defaultOffset = _cam->followOffset;
    _defaultTrackedObjectOffset = _cam->trackedObjectOffset;
}

namespace {

// One of the rig's three values, tweened with the default ease; the tween ends with the rig.
template <class V> void tweenRigValue(const engine::Ref<CameraRig>& rig, V CameraRig::*value, V to, float duration) {
    if (!rig) return;
    // The member pointer lets one template serve the float and both vectors. The lambdas
    // dereference the rig unchecked, relying on the tween being tied to it by target.
    engine::tween::to([rig, value] { return (*rig).*value; }, [rig, value](V v) { (*rig).*value = v; }, to, duration)
        .target(*rig);
}

} // namespace

void QuirnCameraController::ChangeTrackedObjectOffset(glm::vec3 newOffset, float duration) {
    tweenRigValue(_cam, &CameraRig::trackedObjectOffset, newOffset, duration);
}

void QuirnCameraController::DefaultTrackedObjectOffset(float duration) {
    ChangeTrackedObjectOffset(_defaultTrackedObjectOffset, duration);
}

void QuirnCameraController::ChangeOffset(glm::vec3 newOffset, float duration) {
    tweenRigValue(_cam, &CameraRig::followOffset, newOffset, duration);
}

void QuirnCameraController::DefaultOffset(float duration) { ChangeOffset(_defaultOffset, duration); }

void QuirnCameraController::ChangeFov(float newFov, float duration) {
    tweenRigValue(_cam, &CameraRig::fieldOfView, newFov, duration);
}

void QuirnCameraController::DefaultFov(float duration) { ChangeFov(_defaultFov, duration); }

void QuirnCameraController::IncreaseDefaultFov(float fovIncrease, float duration) {
    // The increase changes the stored default, so it lasts and adds up: from 60, two calls with 5
    // make later DefaultFov calls return to 70.
    _defaultFov += fovIncrease;
    DefaultFov(duration);
}

void QuirnCameraController::Shake() {
    // An enabled rig with a follow target sets the camera's position at every late update, which
    // would overwrite a shake reaching that camera. Nothing here enables it again, so later tweens
    // still change its fields but no longer move the view.
    if (_cam) _cam->setEnabled(false);
    auto* shake = gameObject().getComponent<CameraShake>();
    // Added at most once: later shakes find the component made here. It is given this controller's
    // duration and strength, not its own defaults.
    if (!shake) shake = &gameObject().addComponent<CameraShake>();
    shake->Shake(defaultShakeDuration, defaultShakeStrength);
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::QuirnCameraController, "QuirnCameraController");
