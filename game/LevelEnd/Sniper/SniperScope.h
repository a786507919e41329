#pragma once
#include "LevelEnd/Sniper/SniperAim.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/geometry/Ray.h"

#include <functional>

namespace engine {
class Camera;
} // namespace engine

class ShootingCamera;

// The sniper's view: the level's camera tagged ShootingCamera, the pose it rests in, the zoom onto
// its marker and back, and the aim that turns it.
class SniperScope {
public:
    engine::Camera* Camera() const { return camera_.get(); }
    const SniperAim& Aim() const { return aim_; }

    // The level's camera tagged ShootingCamera, when it has one.
    void FindCamera();
    // The main camera glides onto the scope's camera in half a second and hands the view over to it.
    engine::Routine SwingMainCameraIn();
    // Notes the view's resting pose and the zoom's end (the camera's marker, when it has one);
    // returns that marker.
    ::ShootingCamera* TakeRestPose();

    // Into the scope: the field of view narrows to `fov` while the camera moves onto its marker,
    // then the view turns to the aim and holds a moment before `steady` is called. A zoom out on
    // the way stops it, and `steady` is not called.
    engine::Routine ZoomIn(float fov, std::function<void()> steady);
    // Back to the resting pose in half a second.
    engine::Routine ZoomOut();
    bool Zooming() const { return zooming_; }

    // The aim's rest is the sniper's own yaw.
    void SetRestingYaw(float yaw) { restingYaw_ = yaw; }
    void ResetAim() { aim_.Reset(restingYaw_); }
    // One frame of a drag: the aim follows it and the view turns towards the aim.
    void Turn(glm::vec2 movement, int screenWidth, float speed, float dt);
    // Where the view looks from and along: the line a shot leaves on.
    engine::Ray Sight() const;

private:
    engine::Routine Zoom(float fov, std::function<void()> steady);

    engine::Ref<engine::Camera> camera_;
    float restingFov_ = 60.0f;
    glm::vec3 restingPosition_{0.0f};
    glm::vec3 restingRotation_{0.0f};
    glm::vec3 zoomPosition_{0.0f};
    float restingYaw_ = 0.0f;
    bool zooming_ = false;
    SniperAim aim_;
};
