#pragma once
#include "Runner/Camera/CameraRigSettings.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
}

// A camera rig that can follow a shot in flight from one of a few preset angles. The game itself
// never asks it to follow; scene bindings may.
class ProjectileCamera : public engine::Component, public CameraRigSettings {
public:
    static constexpr glm::vec3 kCentring{0.0f, 1.0f, 1.0f};

    engine::Ref<engine::GameObject> projectile;
    bool follow = false;

    static void describe(engine::Fields<ProjectileCamera>& f);

    void StartFollow(bool f);
    void Shake();
    void ResetCamera();
    void DoFov();
    void SetupInstance();
    // Places the rig relative to the followed shot (smoothed or at once).
    void SetCameraPositionAndOrientation(bool smoothCameraFollow);

protected:
    void onCreate() override;
    void onEnable() override;
    void onLateUpdate() override;

private:
    engine::Camera* ChildCamera() const;

    float _fov = 60.0f;
    engine::Transform* m_Transform = nullptr;
};
