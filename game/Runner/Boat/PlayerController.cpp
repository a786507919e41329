/*
 * Drives the boat on each physics step: it eases the scale, sets the body's forward velocity,
 * shifts the boat sideways and turns the model along the path travelled. Drag input arrives
 * through SetDeltaPosition, which only moves a target inside the lane or branch; the step then
 * follows that target. Forward motion goes through the rigid body and sideways motion through the
 * transform, so the two are frozen separately. m_TargetSpeed paces steering and turning, while the
 * body's velocity comes from m_AccelerationSpeed.
 */
#include "Runner/Boat/PlayerController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"

#include <algorithm>

ENGINE_COMPONENT(PlayerController, "PlayerController");

namespace {

bool approximatelyEqual(const glm::vec3& a, const glm::vec3& b) {
    return engine::math::approximately(a.x, b.x) && engine::math::approximately(a.y, b.y) &&
           engine::math::approximately(a.z, b.z);
}

} // namespace

void PlayerController::describe(engine::Fields<PlayerController>& fields) {
    fields.field("slowDown", &PlayerController::slowDown);
    fields.field("inBranch", &PlayerController::inBranch);
    fields.field("maxBranchX", &PlayerController::maxBranchX);
    fields.field("minBranchX", &PlayerController::minBranchX);
    fields.field("variantSpeed", &PlayerController::variantSpeed);
    fields.field("m_Animator", &PlayerController::m_Animator);
    fields.field("m_SkinnedMeshRenderer", &PlayerController::m_SkinnedMeshRenderer);
    fields.field("m_PlayerSpeed", &PlayerController::m_PlayerSpeed);
    fields.field("m_CustomPlayerSpeed", &PlayerController::m_CustomPlayerSpeed);
    fields.field("m_AccelerationSpeed", &PlayerController::m_AccelerationSpeed);
    fields.field("m_DecelerationSpeed", &PlayerController::m_DecelerationSpeed);
    fields.field("m_ScaleVelocity", &PlayerController::m_ScaleVelocity);
    fields.field("m_AutoMoveForward", &PlayerController::m_AutoMoveForward);
    fields.method("SetMaxXPosition", &PlayerController::SetMaxXPosition);
    fields.method("Freeze", &PlayerController::Freeze);
    fields.method("FreezeBoth", &PlayerController::FreezeBoth);
    fields.method("UnFreeze", &PlayerController::UnFreeze);
    fields.method("UnFreezeController", &PlayerController::UnFreezeController);
    fields.method("Push", &PlayerController::Push);
    fields.method("CancelMovement", &PlayerController::CancelMovement);
    fields.method("ResetPlayer", &PlayerController::ResetPlayer);
    fields.method("ResetSpeed", &PlayerController::ResetSpeed);
    fields.method("AdjustSpeed", &PlayerController::AdjustSpeed);
}

void PlayerController::onCreate() {
    if (s_Instance && s_Instance.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    s_Instance = this;
    // variantSpeed overrides whatever content gave m_AccelerationSpeed; the cached copy is what
    // Accelerate and UnFreeze go back to after a Push.
    m_AccelerationSpeed = _accelarationCache = variantSpeed;
    m_MaxXPosition = 5.0f;
    m_Transform = &transform();
    m_StartPosition = transform().position();
    m_DefaultScale = m_Scale = m_TargetScale = transform().localScale();
    m_StartHeight = m_SkinnedMeshRenderer ? m_SkinnedMeshRenderer->worldBounds().extents.y * 2.0f : 1.0f;
    if (engine::Rigidbody* rigidbody = body())
        rigidbody->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    else
        engine::log::error("PlayerController on '{}' has no Rigidbody: the boat cannot move forward", gameObject().name());
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
    m_LastPosition = transform().position();
}

engine::Rigidbody* PlayerController::body() const { return gameObject().getComponent<engine::Rigidbody>(); }

float PlayerController::GetDefaultSpeed() const {
    switch (m_PlayerSpeed) {
    case PlayerSpeedPreset::Slow: return 5.0f;
    case PlayerSpeedPreset::Medium: return 10.0f;
    case PlayerSpeedPreset::Fast: return 20.0f;
    default: return m_CustomPlayerSpeed;
    }
}

void PlayerController::SetDeltaPosition(float normalizedDeltaPosition) {
    if (m_MaxXPosition == 0.0f)
        engine::log::error("Player cannot move because SetMaxXPosition has never been called or Level Width is 0. If you "
                           "are in the LevelEditor scene, ensure a level has been loaded in the LevelEditor Window!");
    // A delta of 1 spans the whole lane: with m_MaxXPosition at 5, a delta of 0.25 moves the
    // target by 2 * 5 * 0.25 = 2.5. Since the clamped value is stored, a drag past the edge does
    // not build up and moving back takes effect at once.
    const float target = m_TargetPosition + 2.0f * m_MaxXPosition * normalizedDeltaPosition;
    m_TargetPosition = inBranch ? std::clamp(target, minBranchX, maxBranchX)
                                : std::clamp(target, -m_MaxXPosition, m_MaxXPosition);
    m_HasInput = true;
}

void PlayerController::SetMaxXPosition(float levelWidth) {
    m_MaxXPosition = levelWidth * 0.5f;
    if (!inBranch) m_TargetPosition = std::clamp(m_TargetPosition, -m_MaxXPosition, m_MaxXPosition);
}

void PlayerController::EnterBranch(float minX, float maxX) {
    minBranchX = minX;
    // std::clamp needs its low bound not above its high one, so swapped limits collapse to the
    // single position minX.
    maxBranchX = std::max(minX, maxX);
    inBranch = true;
    m_TargetPosition = std::clamp(m_TargetPosition, minBranchX, maxBranchX);
}

void PlayerController::UpdateWeight(const BoatsScriptableObject::Boat& boat) {
    if (engine::Rigidbody* rigidbody = body()) rigidbody->setMass(boat.mass);
}

// The start height is scaled and then subtracted again, so only growth lifts the point: at scale 1
// it is the boat's position, and a height of 2 at scale 1.5 gives a point 1 above it along the
// boat's up axis.
glm::vec3 PlayerController::GetPlayerTop() const {
    return transform().position() + transform().up() * (m_StartHeight * m_Scale.y - m_StartHeight);
}

// Stops forward motion only; steering still writes the transform. UnFreeze does not undo the
// kinematic state: that takes UnFreezeController or Push.
void PlayerController::Freeze() {
    engine::Rigidbody* rigidbody = body();
    if (!rigidbody) return;
    rigidbody->setVelocity(glm::vec3(0.0f));
    rigidbody->setKinematic(true);
}

void PlayerController::FreezeBoth() {
    _horizontal = false;
    Freeze();
}

void PlayerController::UnFreeze() {
    _horizontal = true;
    m_AccelerationSpeed = _accelarationCache;
}

void PlayerController::UnFreezeController() {
    UnFreeze();
    if (engine::Rigidbody* rigidbody = body()) rigidbody->setKinematic(false);
}

void PlayerController::Push(float speed) {
    if (engine::Rigidbody* rigidbody = body()) rigidbody->setKinematic(false);
    m_AccelerationSpeed = speed;
}

void PlayerController::CancelMovement() { m_HasInput = false; }

void PlayerController::ResetPlayer() {
    transform().setPosition(m_StartPosition);
    m_XPos = m_TargetPosition = 0.0f;
    m_ZPos = m_StartPosition.z;
    // Without this the next TurnModel would take the jump back to the start as travel and swing
    // the model round.
    m_LastPosition = transform().position();
    m_HasInput = false;
    ResetSpeed();
}

void PlayerController::ResetSpeed() {
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
}

void PlayerController::AdjustSpeed(float speed) { m_TargetSpeed = std::max(0.0f, m_TargetSpeed + speed); }

void PlayerController::Accelerate(float deltaTime, float targetSpeed) {
    // A value set by Push counts for one step; the mud halves the step it is in, so the first step
    // out of it is at full speed again.
    const float halved = _accelarationCache * 0.5f;
    const float forward = slowDown ? std::min(m_AccelerationSpeed, halved) : m_AccelerationSpeed;
    if (engine::Rigidbody* rigidbody = body()) rigidbody->setVelocity({0.0f, 0.0f, forward});
    m_AccelerationSpeed = _accelarationCache;
    // m_Speed is not fed to the body: with a cache of 10 and a 0.02 s step it gains 0.2 per call,
    // 0.1 in mud. The min also drops it at once when the target falls below it.
    m_Speed = std::min(m_Speed + (slowDown ? halved : _accelarationCache) * deltaTime, targetSpeed);
}

void PlayerController::Decelerate(float deltaTime, float targetSpeed) {
    m_Speed = std::max(targetSpeed, m_Speed - deltaTime * m_DecelerationSpeed);
}

void PlayerController::onPhysicsStep() {
    const float deltaTime = engine::Time::fixedDeltaTime();
    EaseScale(deltaTime);
    if (m_AutoMoveForward || m_HasInput) {
        Accelerate(deltaTime, m_TargetSpeed);
        if (m_HasInput && _horizontal) SteerSideways(deltaTime);
    } else {
        Decelerate(deltaTime, 0.0f);
    }
    TurnModel(deltaTime);
    m_LastPosition = transform().position();
}

void PlayerController::EaseScale(float deltaTime) {
    if (approximatelyEqual(transform().localScale(), m_TargetScale)) return;
    // Closes a share of the gap: a velocity of 2 and a 0.02 s step give 4%, so the change slows
    // near the target until the approximate test above ends it.
    m_Scale += (m_TargetScale - m_Scale) * engine::math::clamp01(deltaTime * m_ScaleVelocity);
    transform().setLocalScale(m_Scale);
}

void PlayerController::SteerSideways(float deltaTime) {
    const float reach = m_TargetSpeed * m_HorizontalSpeedFactor * deltaTime;
    // With target speed 10, factor 7 and a 0.02 s step the reach is 1.4, so a gap of 3 closes by
    // 1.4 and a gap of 1 closes whole. Below a reach of 1 only that share of the gap is taken.
    const float step = std::clamp((m_TargetPosition - m_XPos) * engine::math::clamp01(reach), -reach, reach);
    m_XPos += step;
    glm::vec3 position = transform().position();
    // A second easing softens the jumps of m_XPos: at 0.02 s the boat covers 20 * 0.02 = 40% of
    // the way to it.
    position.x += (m_XPos - position.x) * engine::math::clamp01(20.0f * deltaTime);
    transform().setPosition(position);
}

void PlayerController::TurnModel(float deltaTime) {
    const glm::vec3 travelled = transform().position() - m_LastPosition;
    // Very short moves give no steady direction: with 0.02 s steps, anything slower than about 5
    // units a second leaves the model as it was.
    if (glm::length(travelled) < 0.1f || !m_Animator) return;
    engine::Transform& model = m_Animator->transform();
    const glm::vec3 direction = engine::math::normalizeSafe(travelled);
    glm::vec3 forward = model.forward();
    forward += (direction - forward) * engine::math::clamp01(m_TargetSpeed * deltaTime);
    // Blending towards an exactly opposite direction can cancel to a zero vector, which has no
    // heading to set.
    if (glm::length(forward) > engine::math::kEpsilon) model.setForward(forward);
}
