/*
 * Keeps a camera rig at a preset offset from a projectile, placing it in the late update while
 * `follow` is set, either at once or eased. The offsets, the lock and the smoothing strength come
 * from the inherited rig settings, while the field of view is tweened on the child camera.
 */
#include "LevelEnd/Projectiles/ProjectileCamera.h"

#include "Quirn/Feedback/CameraShake.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/WidgetTweens.h"

ENGINE_COMPONENT(ProjectileCamera, "ProjectileCamera");

void ProjectileCamera::describe(engine::Fields<ProjectileCamera>& f) {
    f.field("projectile", &ProjectileCamera::projectile);
    f.field("follow", &ProjectileCamera::follow);
    f.base<CameraRigSettings>();
    f.method("Shake", &ProjectileCamera::Shake);
    f.method("ResetCamera", &ProjectileCamera::ResetCamera);
    f.method("DoFov", &ProjectileCamera::DoFov);
    f.method("SetupInstance", &ProjectileCamera::SetupInstance);
}

engine::Camera* ProjectileCamera::ChildCamera() const { return gameObject().getComponentInChildren<engine::Camera>(true); }

void ProjectileCamera::onCreate() {
    // Remembers the starting field of view, so that StartFollow can tween back to it after DoFov
    // has moved it to 100.
    if (engine::Camera* camera = ChildCamera()) _fov = camera->fieldOfView;
    SetupInstance();
}

void ProjectileCamera::onEnable() { SetupInstance(); }
void ProjectileCamera::SetupInstance() { m_Transform = &transform(); }

void ProjectileCamera::StartFollow(bool f) {
    if (engine::Camera* camera = ChildCamera()) {
        engine::tween::fieldOfView(*camera, _fov, 0.5f);
        camera->setEnabled(f);
    }
    follow = f;
}

void ProjectileCamera::onLateUpdate() {
    if (m_Transform && follow && projectile) SetCameraPositionAndOrientation(m_SmoothCameraFollow);
}

void ProjectileCamera::SetCameraPositionAndOrientation(bool smoothCameraFollow) {
    if (!projectile || !m_Transform) return;
    glm::vec3 shot = projectile->transform().position();
    // Locking drops the sideways part: a shot at (3, 4, 50) is followed as if at (0, 4, 50).
    if (GetCameraLockStatus()) shot *= kCentring;
    const glm::vec3 offset = GetCameraOffset();
    const glm::vec3 lookAt = GetCameraLookAtOffset();
    engine::Transform& rig = *m_Transform;
    if (!smoothCameraFollow) {
        rig.setPosition(shot + offset);
        rig.lookAt(shot + lookAt);
        return;
    }
    // The clamp keeps a long frame from overshooting: strength 5 gives 0.1 at 0.02 s, but 2.5 at
    // 0.5 s, which becomes 1 and lands on the target.
    const float t = engine::math::clamp01(engine::Time::deltaTime() * m_SmoothCameraFollowStrength);
    glm::vec3 position = glm::mix(rig.position(), shot + offset, t);
    // The blend starts from a point one unit ahead of the rig, so the aim turns gradually too.
    const glm::vec3 look = glm::mix(position + rig.forward(), shot + lookAt, t);
    rig.setPosition(position);
    rig.lookAt(look);
    // Depth is then set without easing, so the rig does not lag behind the shot along z while x
    // and y still glide. The rotation keeps the aim taken from the eased position.
    position.z = shot.z + offset.z;
    rig.setPosition(position);
}

void ProjectileCamera::Shake() {
    // Following stops first, or the next late update would place the rig again over the shake.
    follow = false;
    if (auto* shake = gameObject().getComponent<Quirn::Common::CameraShake>()) shake->Shake();
}

void ProjectileCamera::ResetCamera() { SetCameraPositionAndOrientation(false); }

void ProjectileCamera::DoFov() {
    if (engine::Camera* camera = ChildCamera()) engine::tween::fieldOfView(*camera, 100.0f, 2.0f);
}
