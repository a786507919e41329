/*
 * Moves its object by tweens rather than by a per-frame update: each request starts one towards an
 * end point fixed at the time of the call. Slider changes and Follow both drive the object's own
 * transform, while StartGame prefers the camera found in onStart.
 */
#include "Quirn/Cameras/FollowCam.h"

#include "Quirn/Feedback/CameraShake.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Quirn::Common {

void FollowCam::describe(engine::Fields<FollowCam>& f) {
    f.field("followTime", &FollowCam::followTime);
    f.field("gameStartPos", &FollowCam::gameStartPos);
    f.field("gameStartRotation", &FollowCam::gameStartRotation);
    f.field("slider", &FollowCam::slider);
    f.method("StartGame", &FollowCam::StartGame);
    f.method("Shake", &FollowCam::Shake);
}

// Clamping keeps out-of-range input within the two end heights; a quarter of the way gives 2.5 -
// 16.875 = -14.375.
float FollowCam::HeightForSlider(float normalizedValue) { return 2.5f - 67.5f * std::clamp(normalizedValue, 0.0f, 1.0f); }

void FollowCam::onStart() {
    _camera = gameObject().getComponent<engine::Camera>();
    if (slider) slider->onValueChanged.add(this, &FollowCam::SliderChanged);
}

void FollowCam::Follow(engine::Transform& target) {
    // The target's height is read once here, so a target that keeps moving needs further calls.
    const glm::vec3 own = transform().position();
    engine::tween::move(transform(), {own.x, target.position().y, own.z}, followTime).target(*this);
}

void FollowCam::StartGame() {
    engine::Transform& view = _camera ? _camera->transform() : transform();
    engine::tween::move(view, gameStartPos, 1.0f).target(*this);
    engine::tween::rotate(view, gameStartRotation, 1.0f).target(*this);
}

void FollowCam::SliderChanged(float) {
    // The event's value is ignored and the normalized one read instead, which keeps the height
    // independent of the slider's own range.
    if (!slider) return;
    engine::tween::moveY(transform(), HeightForSlider(slider->normalizedValue()), 0.1f).target(*this);
}

void FollowCam::Shake() {
    if (auto* shake = gameObject().getComponent<CameraShake>()) shake->Shake();
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::FollowCam, "FollowCam");
