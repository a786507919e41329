#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "Runner/Camera/CameraRigSettings.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// The runner camera: each frame, after everything has moved, it sits at an offset from the top of the
// boat and looks at a point ahead of it, directly or smoothed; it frames the monster once it collapses.
class CameraManager : public engine::Component, public CameraRigSettings {
public:
    bool monsterKill = false;
    static inline engine::Ref<CameraManager> s_Instance;
    float defaultFOV = 60.0f;
    float startFOV = 60.0f;
    // Nothing nearer than this share of the way to the boat is drawn; the pieces the boat sails through
    // (`ForegroundFade`) go as soon as they are between the camera and the boat.
    float m_NearClipShare = 0.6f;
    // How much higher the camera aims once the run is under way, so the monster far ahead stands below
    // the top of the screen's HUD; the finish takes the aim back down.
    float m_RunLookAtRise = 0.0f;

    static void describe(engine::Fields<CameraManager>& fields);

    static CameraManager* Instance() { return s_Instance.get(); }
    void SetFOV();
    void SetOffset(const BoatsScriptableObject::Boat& boat);
    void SetOffsetLevelEnd();
    void MonsterKill(const glm::vec3& pos);
    void ResetCamera();
    glm::vec3 GetPlayerPosition();

    std::string typeName() const override { return "CameraManager"; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onLateUpdate() override;

private:
    bool Register();
    void SetCameraPositionAndOrientation(bool smoothCameraFollow);
    void TweenOffset(glm::vec3 to, float duration);
    void TweenLookAtOffset(glm::vec3 to, float duration);
    void KeepTheForegroundClear();

    glm::vec3 _monsterPos{0.0f};
    float _baseNearClip = -1.0f; // the lens's own near plane, taken the first time it is moved
    engine::Ref<engine::Transform> m_Transform;
    static inline const glm::vec3 k_CenteredScale{0.0f, 1.0f, 1.0f};
};
