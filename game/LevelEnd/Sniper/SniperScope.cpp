/*
 * Moves the tagged camera between its resting pose and its marker, and turns it with the aim.
 * FindCamera has to find a camera before the routines, Turn or Sight are used, and TakeRestPose
 * has to run before a zoom, since both zooms work from the positions it stores. The zooms share
 * zooming_: ZoomIn sets it, and ZoomOut clears it to make a zoom in that is still running give
 * way.
 */
#include "LevelEnd/Sniper/SniperScope.h"

#include "Project/Shooting/ShootingCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace {
constexpr float kSwingSeconds = 0.5f;
constexpr float kZoomInSeconds = 0.066f;
constexpr float kZoomOutSeconds = 0.5f;
} // namespace

void SniperScope::FindCamera() {
    if (engine::GameObject* shooting = engine::GameObject::findWithTag("ShootingCamera"))
        camera_ = shooting->getComponent<engine::Camera>();
}

engine::Routine SniperScope::SwingMainCameraIn() {
    engine::Camera& shooting = *camera_;
    engine::Camera* main = nullptr;
    if (engine::GameObject* object = engine::GameObject::findWithTag("MainCamera")) main = object->getComponent<engine::Camera>();
    // With no main camera, or when it is the scope's camera itself, there is nothing to glide and
    // the view is just enabled.
    if (main && main != &shooting) {
        const glm::vec3 fromPosition = main->transform().position();
        const glm::quat fromRotation = main->transform().rotation();
        const float fromFov = main->fieldOfView;
        for (float t = 0; t < kSwingSeconds; t += engine::Time::deltaTime()) {
            const float k = t / kSwingSeconds;
            // The start is fixed but the goal is read each frame, so the glide still lands if the
            // scope's camera moves. At 0.25 s k is 0.5, and a field of view going from 60 to 40
            // stands at 50.
            main->transform().setPosition(glm::mix(fromPosition, shooting.transform().position(), k));
            main->transform().setRotation(glm::slerp(fromRotation, shooting.transform().rotation(), k));
            main->fieldOfView = fromFov + (shooting.fieldOfView - fromFov) * k;
            co_await engine::wait::nextFrame();
        }
        main->setEnabled(false);
    }
    shooting.setEnabled(true);
}

::ShootingCamera* SniperScope::TakeRestPose() {
    engine::Camera& shooting = *camera_;
    restingFov_ = shooting.fieldOfView;
    restingPosition_ = shooting.transform().localPosition();
    restingRotation_ = shooting.transform().localEulerAngles();
    zoomPosition_ = restingPosition_;
    auto* marker = shooting.gameObject().getComponent<::ShootingCamera>();
    // The marker sits below the camera; the zoom moves the camera itself, in its parent's space.
    if (marker && marker->shootingPosition) {
        const glm::vec3 at = marker->shootingPosition->position();
        engine::Transform* parent = shooting.transform().parent();
        zoomPosition_ = parent ? parent->inverseTransformPoint(at) : at;
    }
    return marker;
}

engine::Routine SniperScope::ZoomIn(float fov, std::function<void()> steady) {
    zooming_ = true;
    return Zoom(fov, std::move(steady));
}

engine::Routine SniperScope::Zoom(float fov, std::function<void()> steady) {
    engine::Transform& view = camera_->transform();
    const float fromFov = camera_->fieldOfView;
    const glm::vec3 fromPosition = view.localPosition();
    for (float t = 0; t < kZoomInSeconds && zooming_; t += engine::Time::deltaTime()) {
        const float k = t / kZoomInSeconds;
        camera_->fieldOfView = fromFov + (fov - fromFov) * k;
        view.setLocalPosition(glm::mix(fromPosition, zoomPosition_, k));
        co_await engine::wait::nextFrame();
    }
    // A zoom out now owns the camera; going on would snap it back to the zoomed pose.
    if (!zooming_) co_return;
    camera_->fieldOfView = fov;
    view.setLocalPosition(zoomPosition_);
    // This sets the world rotation with the pitch negated, exactly as Turn does, so the first drag
    // carries on without a jump.
    view.setRotation(engine::math::euler({-aim_.Pitch(), aim_.Yaw(), 0.0f}));
    co_await engine::wait::seconds(0.2);
    // Checked again because a zoom out may have begun during the wait.
    if (!zooming_) co_return;
    // Cleared before the call, so `steady` already finds Zooming() false.
    zooming_ = false;
    steady();
}

engine::Routine SniperScope::ZoomOut() {
    zooming_ = false;
    engine::Transform& view = camera_->transform();
    // Starting from the current values lets a half-done zoom in return smoothly.
    const float fromFov = camera_->fieldOfView;
    const glm::vec3 fromPosition = view.localPosition();
    const glm::quat fromRotation = view.localRotation();
    // Only pitch and yaw are restored; any roll in the resting pose is dropped.
    const glm::quat rest = engine::math::euler({restingRotation_.x, restingRotation_.y, 0.0f});
    for (float t = 0; t < kZoomOutSeconds; t += engine::Time::deltaTime()) {
        const float k = t / kZoomOutSeconds;
        camera_->fieldOfView = fromFov + (restingFov_ - fromFov) * k;
        view.setLocalPosition(glm::mix(fromPosition, restingPosition_, k));
        view.setLocalRotation(glm::slerp(fromRotation, rest, k));
        co_await engine::wait::nextFrame();
    }
    // The loop stops before k reaches 1, so the exact pose is set here.
    camera_->fieldOfView = restingFov_;
    view.setLocalPosition(restingPosition_);
    view.setLocalRotation(rest);
}

void SniperScope::Turn(glm::vec2 movement, int screenWidth, float speed, float dt) {
    aim_.Drag(movement, screenWidth, speed, dt);
    engine::Transform& view = camera_->transform();
    const glm::quat aim = engine::math::euler({-aim_.Pitch(), aim_.Yaw(), 0.0f});
    // Each frame covers a share of the remaining angle: a dt of 0.02 s gives 0.4. From 0.05 s up
    // the share is capped at 1, or the view would swing past the aim.
    view.setRotation(glm::normalize(glm::slerp(view.rotation(), aim, std::min(1.0f, dt * 20.0f))));
}

engine::Ray SniperScope::Sight() const {
    const engine::Transform& view = camera_->transform();
    return {view.position(), view.forward()};
}
