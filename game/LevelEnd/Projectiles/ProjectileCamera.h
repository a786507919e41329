#pragma once
#include "engine/content/EnumNames.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"

#include <array>

namespace engine {
class Camera;
}

// A camera rig that can follow a shot in flight from one of a few preset angles. The game itself
// never asks it to follow; scene bindings may.
class ProjectileCamera : public engine::Component {
public:
    enum class CameraAnglePreset { Behind, Overhead, Side, FirstPerson, Custom };
    static constexpr glm::vec3 kCentring{0.0f, 1.0f, 1.0f};

    engine::Ref<engine::GameObject> projectile;
    bool follow = false;
    CameraAnglePreset m_CameraAnglePreset = CameraAnglePreset::Behind;
    glm::vec3 m_Offset{0.0f};
    glm::vec3 m_LookAtOffset{0.0f};
    bool m_LockCameraPosition = false;
    bool m_SmoothCameraFollow = false;
    float m_SmoothCameraFollowStrength = 10.0f;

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

    static constexpr std::array<glm::vec3, 5> m_PresetOffsets{
        glm::vec3{0, 5, -9}, glm::vec3{0, 9, -5}, glm::vec3{5, 5, -8}, glm::vec3{0, 1, 0}, glm::vec3{0, 0, 0}};
    static constexpr std::array<glm::vec3, 5> m_PresetLookAtOffsets{
        glm::vec3{0, 2, 6}, glm::vec3{0, 0, 4}, glm::vec3{-0.5f, 1, 2}, glm::vec3{0, 1, 2}, glm::vec3{0, 0, 0}};
    static constexpr std::array<bool, 5> m_PresetLockCameraPosition{false, false, true, false, false};

    float _fov = 60.0f;
    engine::Transform* m_Transform = nullptr;
};

ENGINE_ENUM(ProjectileCamera::CameraAnglePreset, {{"Behind", ProjectileCamera::CameraAnglePreset::Behind},
                                                  {"Overhead", ProjectileCamera::CameraAnglePreset::Overhead},
                                                  {"Side", ProjectileCamera::CameraAnglePreset::Side},
                                                  {"FirstPerson", ProjectileCamera::CameraAnglePreset::FirstPerson},
                                                  {"Custom", ProjectileCamera::CameraAnglePreset::Custom}});
