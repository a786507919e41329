#pragma once
#include "BoatScriptable/BoatsScriptableObject.h"
#include "Runner/Boat/PlayerSpeedPreset.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Renderer;
class Rigidbody;
} // namespace engine

// The boat in the runner: forward motion through its rigid body's velocity, sideways steering towards
// a target set from the drag, the course's width limits, and the freezes hazards and the fight apply.
class PlayerController : public engine::Component {
public:
    // While set, Accelerate restores half of the cached speed instead of all of it, for example 5
    // in place of 10.
    bool slowDown = false;
    static inline engine::Ref<PlayerController> s_Instance;
    // Chooses minBranchX and maxBranchX as the limits of the steering target instead of the course
    // width.
    bool inBranch = false;
    float maxBranchX = 0.0f;
    float minBranchX = 0.0f;
    float variantSpeed = 10.0f;
    engine::Ref<engine::GameObject> m_Animator;
    engine::Ref<engine::Renderer> m_SkinnedMeshRenderer;
    PlayerSpeedPreset m_PlayerSpeed = PlayerSpeedPreset::Medium;
    float m_CustomPlayerSpeed = 10.0f;
    // Forward velocity for the next step and also the rate at which m_Speed grows; onCreate
    // overwrites it with variantSpeed.
    float m_AccelerationSpeed = 10.0f;
    float m_DecelerationSpeed = 20.0f;
    float m_ScaleVelocity = 2.0f;
    bool m_AutoMoveForward = true;

    static void describe(engine::Fields<PlayerController>& fields);

    static PlayerController* Instance() { return s_Instance.get(); }
    // Dereferences a reference that is filled in onCreate, so it must not be called earlier.
    engine::Transform& CachedTransform() const { return *m_Transform; }
    float Speed() const { return m_Speed; }
    float TargetSpeed() const { return m_TargetSpeed; }
    float MinimumScale() const { return k_MinimumScale; }
    glm::vec3 Scale() const { return m_Scale; }
    glm::vec3 TargetScale() const { return m_TargetScale; }
    glm::vec3 DefaultScale() const { return m_DefaultScale; }
    float StartHeight() const { return m_StartHeight; }
    float TargetPosition() const { return m_TargetPosition; }
    float MaxXPosition() const { return m_MaxXPosition; }
    // Whether a finger steers the boat now (read by tests and tools).
    bool HasInput() const { return m_HasInput; }

    void SetDeltaPosition(float normalizedDeltaPosition);
    // The lane becomes `levelWidth` wide; a target outside it is brought inside at once.
    void SetMaxXPosition(float levelWidth);
    // Holds the boat between `minX` and `maxX` (an arm of a fork) from now on.
    void EnterBranch(float minX, float maxX);
    void UpdateWeight(const BoatsScriptableObject::Boat& boat);
    glm::vec3 GetPlayerTop() const;
    void Freeze();
    void FreezeBoth();
    void UnFreeze();
    void UnFreezeController();
    void Push(float speed);
    void CancelMovement();
    void ResetPlayer();
    void ResetSpeed();
    void AdjustSpeed(float speed);
    float GetDefaultSpeed() const;
    void Accelerate(float deltaTime, float targetSpeed);
    void Decelerate(float deltaTime, float targetSpeed);

    std::string typeName() const override { return "PlayerController"; }

protected:
    void onCreate() override;
    void onPhysicsStep() override;

private:
    friend class InputManager; // lifts the finger: InputManager clears m_HasInput when no touch is down

    engine::Rigidbody* body() const;
    void EaseScale(float deltaTime);
    void SteerSideways(float deltaTime);
    void TurnModel(float deltaTime);

    glm::vec3 m_LastPosition{0.0f};
    float m_StartHeight = 1.0f;
    static constexpr float k_MinimumScale = 0.1f;
    static inline float m_HorizontalSpeedFactor = 7.0f;
    engine::Ref<engine::Transform> m_Transform;
    glm::vec3 m_StartPosition{0.0f};
    bool m_HasInput = false;
    float m_MaxXPosition = 0.0f;
    // The steered sideways position, which moves towards m_TargetPosition and which the transform
    // follows with a lag.
    float m_XPos = 0.0f;
    float m_ZPos = 0.0f;
    float m_TargetPosition = 0.0f;
    float m_Speed = 0.0f;
    float m_TargetSpeed = 10.0f;
    glm::vec3 m_Scale{1.0f};
    glm::vec3 m_TargetScale{1.0f};
    glm::vec3 m_DefaultScale{1.0f};
    // The normal value of m_AccelerationSpeed, restored after a push or by UnFreeze.
    float _accelarationCache = 10.0f;
    // False blocks steering while leaving forward motion alone; FreezeBoth clears it and UnFreeze
    // sets it.
    bool _horizontal = true;
};
