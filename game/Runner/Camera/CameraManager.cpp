/*
 * Places the runner camera late in each frame: it picks the point to follow, adds the offsets from
 * CameraRigSettings, moves and aims the camera, then sets the near plane and the fading pieces
 * from where the camera ended up. The moves at the start of the run, for a boat and at the finish
 * are tweens on m_Offset and m_LookAtOffset, which the next placement picks up. MonsterKill only
 * stores a flag and a point; later placements act on them.
 */
#include "Runner/Camera/CameraManager.h"

#include "Runner/Boat/InputManager.h"
#include "Runner/Camera/ForegroundFade.h"
#include "Runner/Boat/PlayerController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

ENGINE_COMPONENT(CameraManager, "CameraManager");

void CameraManager::describe(engine::Fields<CameraManager>& fields) {
    fields.field("monsterKill", &CameraManager::monsterKill);
    fields.field("defaultFOV", &CameraManager::defaultFOV);
    fields.field("startFOV", &CameraManager::startFOV);
    fields.field("m_NearClipShare", &CameraManager::m_NearClipShare, engine::Range{0, 0.95});
    fields.field("m_RunLookAtRise", &CameraManager::m_RunLookAtRise);
    fields.base<CameraRigSettings>();
    fields.method("SetFOV", &CameraManager::SetFOV);
    fields.method("SetOffsetLevelEnd", &CameraManager::SetOffsetLevelEnd);
    fields.method("MonsterKill", &CameraManager::MonsterKill);
    fields.method("ResetCamera", &CameraManager::ResetCamera);
}

bool CameraManager::Register() {
    if (s_Instance && s_Instance.get() != this) {
        engine::destroy(gameObject());
        return false;
    }
    s_Instance = this;
    m_Transform = &transform();
    return true;
}

void CameraManager::onCreate() {
    if (!Register()) return;
    InputManager::gameStartedEvent.add(this, &CameraManager::SetFOV);
}

void CameraManager::onEnable() { Register(); }

void CameraManager::SetFOV() {
    if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Ref<engine::Camera> lens(camera);
        engine::tween::to([lens] { return lens->fieldOfView; }, [lens](float fov) { lens->fieldOfView = fov; },
                          startFOV, 2.0f)
            .target(*camera);
    } else {
        engine::log::warn("CameraManager: no main camera to widen at the start of the run");
    }
    // Cleared before the tween's end value is worked out from the same vector, so the aim rises in
    // y while z stays at 0.
    m_LookAtOffset.z = 0.0f;
    TweenLookAtOffset(m_LookAtOffset + glm::vec3(0, m_RunLookAtRise, 0), 1.0f);
}

void CameraManager::SetOffset(const BoatsScriptableObject::Boat& boat) {
    TweenOffset(boat.cameraOffset + glm::vec3(0, 1, 0), 0.5f);
}

void CameraManager::SetOffsetLevelEnd() {
    // Relative to the offset at the moment of the call, so a second call lowers the camera
    // further; the look-at end value is absolute and so takes back the rise from SetFOV.
    TweenOffset(m_Offset + glm::vec3(0, -1, 0), 0.5f);
    TweenLookAtOffset(glm::vec3(0.0f), 0.5f);
}

void CameraManager::TweenOffset(glm::vec3 to, float duration) {
    engine::tween::to([this] { return m_Offset; }, [this](glm::vec3 value) { m_Offset = value; }, to, duration)
        .target(*this);
}

void CameraManager::TweenLookAtOffset(glm::vec3 to, float duration) {
    engine::tween::to([this] { return m_LookAtOffset; }, [this](glm::vec3 value) { m_LookAtOffset = value; }, to,
                      duration)
        .target(*this);
}

void CameraManager::MonsterKill(const glm::vec3& pos) {
    _monsterPos = pos;
    monsterKill = true;
}

void CameraManager::ResetCamera() { SetCameraPositionAndOrientation(false); }

// More than a getter: once monsterKill is set, each call forces the offset's z to -150 (with the
// Behind preset, -9 - 150 = -159 in total) and freezes the player again. GetCameraOffset must
// therefore be read after it, or the placement uses the old offset.
glm::vec3 CameraManager::GetPlayerPosition() {
    glm::vec3 point{0, 1, 0};
    PlayerController* player = PlayerController::Instance();
    if (player) point = player->GetPlayerTop();
    if (monsterKill) {
        m_Offset.z = -150.0f;
        point = _monsterPos;
        if (player) player->Freeze();
    }
    if (GetCameraLockStatus()) point *= k_CenteredScale;
    return point;
}

void CameraManager::onLateUpdate() {
    if (!m_Transform) return;
    SetCameraPositionAndOrientation(m_SmoothCameraFollow);
    KeepTheForegroundClear();
}

void CameraManager::KeepTheForegroundClear() {
    engine::Camera* lens = gameObject().getComponent<engine::Camera>();
    const PlayerController* player = PlayerController::Instance();
    if (!lens) return;
    // Taken before the first change below; a later reading would return an already raised plane as
    // the base.
    if (_baseNearClip < 0.0f) _baseNearClip = lens->nearClipPlane;
    const auto pieces = engine::ActiveList<ForegroundFade>::refsInWorld(world());
    if (!player || monsterKill) {
        lens->nearClipPlane = _baseNearClip;
        for (const auto& piece : pieces)
            if (piece) piece->Restore();
        return;
    }
    const glm::vec3 boat = player->GetPlayerTop();
    const float toBoat = glm::length(boat - m_Transform->position());
    // From 12 units away a share of 0.6 puts the plane at 7.2; the lens's own value is the floor
    // when the boat is close.
    lens->nearClipPlane = std::max(_baseNearClip, toBoat * m_NearClipShare);
    for (const auto& piece : pieces)
        if (piece) piece->Follow(*m_Transform, boat, engine::Time::deltaTime());
}

void CameraManager::SetCameraPositionAndOrientation(bool smoothCameraFollow) {
    if (!m_Transform) return;
    engine::Transform& camera = *m_Transform;
    const glm::vec3 followed = GetPlayerPosition();
    const glm::vec3 offset = GetCameraOffset();
    const glm::vec3 lookTarget = followed + GetCameraLookAtOffset();
    if (!smoothCameraFollow) {
        camera.setPosition({followed.x + offset.x, offset.y, followed.z + offset.z});
        camera.lookAt(lookTarget);
        return;
    }
    // At 1/60 s and a strength of 10 this covers about 17% of the gap; the clamp stops a long
    // frame from overshooting.
    const float s = engine::math::clamp01(engine::Time::deltaTime() * m_SmoothCameraFollowStrength);
    glm::vec3 position = camera.position();
    position.x += (followed.x + offset.x - position.x) * s;
    position.y += (followed.y + offset.y - position.y) * s;
    position.z = followed.z + offset.z; // never lags along the course
    camera.setPosition(position);
    // The present aim is taken as a point one unit ahead of the new position; moving it by s
    // towards the target turns the camera gradually, and s = 1 looks straight at the target.
    const glm::vec3 current = position + camera.forward();
    camera.lookAt(current + (lookTarget - current) * s);
}
